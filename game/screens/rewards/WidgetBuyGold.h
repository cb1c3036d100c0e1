// The gold shop: three rewarded-video rows and one exchange row per gold-to-oil offer, opened
// on the gold rows ("Gold") or the oil rows ("Oil"). One exchange per showing.
#pragma once

#include "game/menus/FadingWidget.h"
#include "game/screens/rewards/GUIShopItemContainer.h"

#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UIScrollBar;
} // namespace engine

class WidgetBuyGold : public engine::ComponentT<WidgetBuyGold, FadingWidget> {
public:
    bool DebugScroll = false;
    engine::GameObject* SampleShopItem = nullptr;
    int ItemDistant = 104;
    std::vector<GUIShopItemContainer*> OilItems, VidAdItems;
    engine::UIScrollBar* scrBottom = nullptr;
    int SaleFinishTime = 0;
    engine::UILabel* lblSaleFinishTime = nullptr;
    // Gold opens where the gold video and the first offers show; oil at the end, the big offers.
    float GoldScrollPos = 0.4f, OilScrollPos = 1.0f;
    bool ActionOpen = true; // no exchange has run during this showing

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

protected:
    void Awake() override;
    void Update() override;
};
