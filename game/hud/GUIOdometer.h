// The speed and engine gauges of the race HUD: gear, unit, steering bar, rev lights, speed,
// the engine-speed fill sprite. The player's bike computes the values (RaceDisplayFeed); the
// HUD copies them in every frame.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UISprite;
} // namespace engine
struct RaceDisplayFeed;

class GUIOdometer : public engine::ComponentT<GUIOdometer> {
public:
    engine::UILabel* lblGearNo = nullptr;
    engine::UILabel* lblUnit = nullptr;
    engine::UISprite* sprSteerBar = nullptr;
    std::vector<engine::GameObject*> objLights; // rev lights, in order ("Light 1", "Light 2", ...)
    engine::UILabel* lblKPH = nullptr;
    engine::UILabel *lblKPH1 = nullptr, *lblKPH2 = nullptr, *lblKPH3 = nullptr;
    engine::UISprite *iconNeedle1 = nullptr, *iconNeedle2 = nullptr;
    engine::UISprite* fillEngineRPM = nullptr;
    float RPM = 0.0f; // smoothed engine speed of the gauge

    // Copies the bike's values into the controls.
    void Apply(const RaceDisplayFeed& feed);

protected:
    void Awake() override;
};
