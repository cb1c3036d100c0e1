#include "game/tracks/StartPositions.h"

#include "game/tracks/PathAI.h"

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

void StartPositions::CalcPos() {
    Positions.clear();
    engine::Transform* parent = transform().parent();
    Path = parent ? parent->gameObject().GetComponent<PathAI>() : nullptr;
    // A waypoint or a grid is only ever made under its path: without one the track is built wrong.
    if (!MC_ASSERT(Path, "PathAI Parent is Absent!"))
        return;
    const int count = Path->StartPosCount;
    for (int j = 0; j < count; ++j) {
        const glm::vec3 local(Path->StartPosHW.x * static_cast<float>(j % 2), 0,
                              Path->StartPosHW.y * static_cast<float>(j) / static_cast<float>(count));
        Positions.push_back(transform().TransformPoint(local));
    }
}
