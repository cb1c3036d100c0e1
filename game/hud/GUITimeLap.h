// Lap, place and race time of the race HUD, copied from the player's bike (RaceDisplayFeed).
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UILabel;
}
struct RaceDisplayFeed;

class GUITimeLap : public engine::ComponentT<GUITimeLap> {
public:
    engine::UILabel* lblLap = nullptr;
    engine::UILabel* lblPosition = nullptr;
    engine::UILabel* lblTimeMsec = nullptr;
    engine::UILabel* lblTimeSec = nullptr;
    engine::UILabel* lblTimeMin = nullptr;

    void Apply(const RaceDisplayFeed& feed);

protected:
    void Awake() override;
};
