// One row of the race ranking: a coloured flash sprite, the bike's name and its place.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UILabel;
class UISprite;
} // namespace engine
class Bike;

class GUIRankingItem : public engine::ComponentT<GUIRankingItem> {
public:
    engine::UISprite* sprFlash = nullptr;
    engine::UILabel* lblName = nullptr;
    engine::UILabel* lblScore = nullptr;
    float DesY = 0.0f; // wanted vertical offset from the template's place, UI pixels
    Bike* MyBike = nullptr;

protected:
    // Finds its own parts (also on a copy, whose copied pointers would name the template's).
    void Awake() override;
};
