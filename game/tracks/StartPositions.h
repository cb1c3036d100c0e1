// The start grid, a child of the path's object. The grid object's pose is the grid's frame:
// its forward axis (+Z) points along the direction of travel, the bikes are placed with its
// rotation. The slots are computed once when the grid starts.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

class PathAI;

class StartPositions : public engine::ComponentT<StartPositions> {
public:
    PathAI* Path = nullptr; // the parent path, found at start
    // Grid slots in world space, metres. Slot j is the grid-local point
    // (StartPosHW.x * (j mod 2), 0, StartPosHW.y * j / StartPosCount): two staggered columns.
    // Slot 0 is the player's.
    std::vector<glm::vec3> Positions;

    // Fills Positions from the parent path's StartPosHW and StartPosCount. A PathAI missing
    // on the parent object is a wiring fault: MC_ASSERT "PathAI Parent is Absent!" (a release
    // build logs it and keeps no slots).
    void CalcPos();

protected:
    void Start() override { CalcPos(); }
};
