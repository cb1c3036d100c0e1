/*
 * Derives the lit lamp from the game clock alone, keeping no state of its own, and switches a lamp
 * object only when it differs.
 */
#include "game/visuals/PoliceLights.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>

bool PoliceLights::RedLitAt(double t) const {
    const double k = (t + Phase) * FlashesPerSecond;
    // At 2.5 flashes a second, t = 0.5 gives k = 1.25, floor 1, odd: blue.
    return static_cast<long long>(std::floor(k)) % 2 == 0;
}

void PoliceLights::Update() {
    const bool red = RedLitAt(world().clock().time());
    if (Red && Red->activeSelf() != red)
        Red->SetActive(red);
    if (Blue && Blue->activeSelf() == red)
        Blue->SetActive(!red);
}

void PoliceLights::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Red);
    map.Remap(Blue);
}
