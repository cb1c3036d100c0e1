// One point of the track path that the computer riders follow, a child of the path's
// object. Its transform is the pose on the road: position on the centre line, forward
// axis along the direction of travel. Light and sign are authored; the wanted speed comes
// from the light class when the path is created, the lane points when the waypoint starts.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

class PathAI;

class Waypoint : public engine::ComponentT<Waypoint> {
public:
    // The speed class of the waypoint (wanted speeds: CommonDB::GreenLightSpeed ...).
    enum class LIGHT : int { Green = 0, Yellow = 1, Orange = 2, Red = 3 };
    // The road sign shown to the player before the waypoint.
    enum class SIGN : int { None = 0, SharpRight = 1, SharpLeft = 2, MildRight = 3, MildLeft = 4 };

    PathAI* Path = nullptr; // the parent path, found at start
    float DesSpeed = 1000;  // wanted speed of computer riders here, km/h (set from Light by the path)
    LIGHT Light = LIGHT::Green;
    SIGN Sign = SIGN::None;
    int Index = 0; // position in the path's list, 0 for the first waypoint
    // Lane points in world space, metres: lane 0 is WaypointWidth to the waypoint's right
    // (+X of its transform), the last lane WaypointWidth to its left, evenly spaced.
    std::vector<glm::vec3> Positions;

    // Fills Positions from the parent path's WaypointPositionCnt and WaypointWidth. A PathAI
    // missing on the parent object is a wiring fault: MC_ASSERT "PathAI Parent is Absent!"
    // (a release build logs it and keeps no points).
    void CalcPos();

protected:
    void Start() override { CalcPos(); }
};

// Names of the enumerations as they appear in track files and reports ("Red", "SharpLeft").
const char* ToString(Waypoint::LIGHT light);
const char* ToString(Waypoint::SIGN sign);
