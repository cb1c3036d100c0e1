/*
 * Computes the world positions of the start grid from the sizes held by the PathAI on the direct
 * parent, replacing earlier results; without that parent the list stays empty.
 */
#include "game/tracks/StartPositions.h"

#include "game/tracks/PathAI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void StartPositions::CalcPos() {
    Positions.clear();
    engine::Transform* parent = transform().parent();
    Path = parent ? parent->gameObject().GetComponent<PathAI>() : nullptr;
    if (!Path) {
        engine::Log::Error("PathAI Parent is Absent!");
        return;
    }
    const int count = Path->StartPosCount;
    for (int j = 0; j < count; ++j) {
        // With 6 slots and StartPosHW (3, -30), slot 1 is at (3, 0, -5) and slot 5 at (3, 0, -25).
        const glm::vec3 local(Path->StartPosHW.x * static_cast<float>(j % 2), 0,
                              Path->StartPosHW.y * static_cast<float>(j) / static_cast<float>(count));
        Positions.push_back(transform().TransformPoint(local));
    }
}
