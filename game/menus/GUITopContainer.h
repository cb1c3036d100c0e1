// The top bar of the menus: the player's name and level, the gold and oil counters (driven by
// GUIFiller) and the close button.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class GameObject;
class UILabel;
} // namespace engine

class GUITopContainer : public engine::ComponentT<GUITopContainer, FadingWidget> {
public:
    engine::UILabel* lblClientName = nullptr;
    engine::UILabel* lblClientLevel = nullptr;
    engine::UILabel* lblGold = nullptr;
    engine::UILabel* lblOil = nullptr;
    engine::GameObject* GoldEffect = nullptr;

    void btnClient_Clicked(); // ClientProperties
    void btnGold_Clicked();   // BuyGold with "Gold"
    void btnOil_Clicked();    // BuyGold with "Oil"
    void btnClose_Clicked();  // the back action

protected:
    void Awake() override;
};
