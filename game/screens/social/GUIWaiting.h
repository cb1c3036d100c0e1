// A waiting spinner: turns its object on the menus' unscaled clock while it is shown, so it
// keeps turning in a pause.
#pragma once

#include "engine/scene/Component.h"

class GUIWaiting : public engine::ComponentT<GUIWaiting> {
public:
    float DegreesPerSecond = -270.0f; // clockwise

protected:
    void Update() override;
};
