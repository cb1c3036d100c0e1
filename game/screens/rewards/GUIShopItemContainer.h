// One row of the gold shop: a rewarded video (wheel spin, gold, oil) with its cool-down, or a
// gold-to-oil exchange offer with its price and promotion badge.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
} // namespace engine

class GUIShopItemContainer : public engine::ComponentT<GUIShopItemContainer> {
public:
    enum class Type { Exchange = 1, VideoSpinWheel = 2, VideoGold = 3, VideoOil = 4 };

    Type MyType = Type::Exchange;
    int ItemId = 0;
    engine::UILabel *lblTitle = nullptr, *lblDescription = nullptr, *lblPrice = nullptr,
                    *lblSalePercent = nullptr, *lblPriceInit = nullptr;
    engine::UIButton* btnBuy = nullptr;
    engine::UISprite *iconMain = nullptr, *iconGold = nullptr;
    engine::GameObject *objSale = nullptr, *objFree = nullptr;
    engine::UIButton* btnMe = nullptr;
    // Set by the popup: false once this showing's exchange has run.
    bool* ActionOpen = nullptr;

    void Bind();
    void Initialize(int itemId, Type myType);
    void UpdateGUIInfo();
    void btnMain_Clicked();
};
