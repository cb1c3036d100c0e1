// The flashing light bar of a police car by the track: the red and the blue lamp objects
// take turns, `FlashesPerSecond` times a second on game time (they stop with the game).
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class PoliceLights : public engine::ComponentT<PoliceLights> {
public:
    engine::GameObject* Red = nullptr;
    engine::GameObject* Blue = nullptr;
    float FlashesPerSecond = 2.5f;
    float Phase = 0.0f; // seconds added to the game time (cars out of step)

    // True while the red lamp is the lit one at game time `t` seconds.
    bool RedLitAt(double t) const;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;
};
