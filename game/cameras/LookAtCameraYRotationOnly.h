// A flat scenery object of a race (a billboard) kept turned towards the player camera about
// the vertical axis only: its forward (+Z) points at the camera's position taken at the
// object's own height. Acts only while a mission manager with a player camera exists.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class World;
}

class LookAtCameraYRotationOnly : public engine::ComponentT<LookAtCameraYRotationOnly> {
public:
    void Face(); // this frame's turn (Update calls it)

protected:
    void Update() override { Face(); }
};

// Gives every object tagged "Billboard" below the root "TrackScenery" (the race scene's
// look) the behaviour above; returns how many were found.
int AttachBillboards(engine::World& world);
