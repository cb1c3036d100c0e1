// Switches its object off LifeTime seconds after the object was switched on
// (the exhaust backfire flash).
#pragma once

#include "engine/scene/Component.h"

class DisableLater : public engine::ComponentT<DisableLater> {
public:
    float LifeTime = 1.0f; // seconds
    float timer = 0.0f;

protected:
    void OnEnable() override { timer = LifeTime; }
    void Update() override;
};
