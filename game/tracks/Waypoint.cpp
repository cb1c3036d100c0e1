#include "game/tracks/Waypoint.h"

#include "game/tracks/PathAI.h"

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

void Waypoint::CalcPos() {
    Positions.clear();
    engine::Transform* parent = transform().parent();
    Path = parent ? parent->gameObject().GetComponent<PathAI>() : nullptr;
    // A waypoint or a grid is only ever made under its path: without one the track is built wrong.
    if (!MC_ASSERT(Path, "PathAI Parent is Absent!"))
        return;
    const int count = Path->WaypointPositionCnt;
    // One lane would divide by zero below; it sits on the waypoint itself.
    if (count == 1) {
        Positions.push_back(transform().position());
        return;
    }
    for (int j = 0; j < count; ++j) {
        const float across =
            (static_cast<float>(j) * 2.0f / static_cast<float>(count - 1) - 1.0f) * -Path->WaypointWidth;
        Positions.push_back(transform().TransformPoint(glm::vec3(across, 0, 0)));
    }
}

const char* ToString(Waypoint::LIGHT light) {
    switch (light) {
    case Waypoint::LIGHT::Green:
        return "Green";
    case Waypoint::LIGHT::Yellow:
        return "Yellow";
    case Waypoint::LIGHT::Orange:
        return "Orange";
    case Waypoint::LIGHT::Red:
        return "Red";
    }
    // Reached only by a value outside the enumeration.
    return "Green";
}

const char* ToString(Waypoint::SIGN sign) {
    switch (sign) {
    case Waypoint::SIGN::None:
        return "None";
    case Waypoint::SIGN::SharpRight:
        return "SharpRight";
    case Waypoint::SIGN::SharpLeft:
        return "SharpLeft";
    case Waypoint::SIGN::MildRight:
        return "MildRight";
    case Waypoint::SIGN::MildLeft:
        return "MildLeft";
    }
    return "None";
}
