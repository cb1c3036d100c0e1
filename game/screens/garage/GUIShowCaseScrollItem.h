// One row of the shop and garage lists: the bike's icon, unlock level, name, description, its
// four stats against the maxima of all bikes, its class colour, and what can be done with it
// (buy for gold or oil, select, or the states that allow neither).
#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
} // namespace engine

class WidgetShopGarageShowcase;

class GUIShowCaseScrollItem : public engine::ComponentT<GUIShowCaseScrollItem> {
public:
    enum class KIND { Shop = 0, Garage = 1 };

    engine::UISprite* icnMain = nullptr;
    engine::UILabel *lblLevel = nullptr, *lblName = nullptr, *lblDescription = nullptr;
    engine::UILabel *lblSpeed = nullptr, *lblTorque = nullptr, *lblControl = nullptr, *lblBrake = nullptr;
    engine::UIProgressBar *prgSpeed = nullptr, *prgTorque = nullptr, *prgControl = nullptr,
                          *prgBrake = nullptr;
    engine::UILabel* lblClass = nullptr;
    engine::UISprite* iconClassBack = nullptr;
    std::array<glm::vec4, 5> ClassColors = {
        glm::vec4{0.55f, 0.78f, 0.31f, 1.0f}, glm::vec4{0.25f, 0.62f, 0.95f, 1.0f},
        glm::vec4{0.72f, 0.42f, 0.95f, 1.0f}, glm::vec4{1.0f, 0.6f, 0.15f, 1.0f},
        glm::vec4{0.93f, 0.26f, 0.21f, 1.0f}};
    engine::GameObject *objUpgradeNeeded = nullptr, *objComingSoon = nullptr, *objOnlyInShop = nullptr,
                       *objLock = nullptr;
    engine::UIButton* btnGoldPrice = nullptr;
    engine::UILabel* lblGoldPrice = nullptr;
    engine::UIButton* btnOilPrice = nullptr;
    engine::UILabel* lblOilPrice = nullptr;
    engine::GameObject *objAlreadyBought = nullptr, *objNotBought = nullptr, *objOnlyInGarage = nullptr,
                       *objAlreadySelected = nullptr;
    engine::UIButton* btnSelect = nullptr;
    int BikeUID = -1;
    KIND ShopOrGarage = KIND::Shop;
    WidgetShopGarageShowcase* wdgShowCase = nullptr;

    // Finds the row's parts and binds its buttons to this row (called on each copy).
    void Bind(WidgetShopGarageShowcase& showcase);
    void Initialize(int uid, KIND shopOrGarage);
    void UpgadteGUI();
    void btnShow_Clicked();
    void btnSelect_Clicked();
    void btnBuy_Clicked();
    void SetSelect(bool on);
};
