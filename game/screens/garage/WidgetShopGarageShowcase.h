// The bike showcase of the shop and the garage: the list of bikes (every shown bike in the shop,
// by its place; the bought ones in the garage), the bike pressed last on the 3D stand with its
// info panel and lock, and the buy button for it. Its edge containers slide in with its show
// value.
#pragma once

#include "game/menus/MenuWidget.h"
#include "game/screens/garage/GUIShowCaseScrollItem.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UIScrollBar;
class UISprite;
class UIWidget;
} // namespace engine

class WidgetShopGarageShowcase : public engine::ComponentT<WidgetShopGarageShowcase, MenuWidget> {
public:
    using KIND = GUIShowCaseScrollItem::KIND;

    engine::UILabel* lblHeader = nullptr;
    engine::GameObject* SampleScrollItem = nullptr;
    engine::GameObject* sprScrollView = nullptr;
    engine::UIScrollBar* ScrollBar = nullptr;
    int ItemDistant = 150;
    engine::UIWidget* iconLock = nullptr;
    engine::UILabel *lblLevel = nullptr, *lblPrice = nullptr;
    engine::UISprite *iconGold = nullptr, *iconOil = nullptr;
    engine::GameObject *objUpgradeNeeded = nullptr, *objComingSoon = nullptr, *objShop = nullptr,
                       *objLock = nullptr;
    engine::GameObject* InfoPanel = nullptr; // shown once a row is pressed
    KIND MyKind = KIND::Shop;
    std::vector<GUIShowCaseScrollItem*> ScrollItems;
    engine::UIWidget *LeftContainer = nullptr, *RightContainer = nullptr, *MainContainer = nullptr,
                     *TopContainer = nullptr, *BottomContainer = nullptr;
    int InitValueLeft = 0, InitValueRight = 0, InitValueTop = 0, InitValueBottom = 0;
    glm::vec3 TopOffset{0.0f};
    float DesLockAlpha = 0.0f;
    // The bike last put on the stand (the 3D showcase's, when there is one).
    int ShownBike = -1;

    void SetData(const std::string& serializedData) override;
    void RefreshItems();
    // Scrolls the row at local y `lastSelectedY` to the top after 0.1 s.
    void JumpToPos(float lastSelectedY);
    void btnBuy_Clicked();
    // Puts `uid` on the 3D stand (when there is one) and remembers it.
    void ShowBike(int uid);

protected:
    void Awake() override;
    void Update() override;

private:
    float m_jumpAt = -1.0f; // unscaled time of the pending jump, or < 0
    float m_jumpY = 0.0f;
};
