// The refill popup for the current bike's engine oil or tyres: the price from the missing
// condition, always paid in oil. One refill per showing, re-checked at the press.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
} // namespace engine

class GUIFillItemContainer;

class WidgetFillOilTyre : public engine::ComponentT<WidgetFillOilTyre, FadingWidget> {
public:
    enum class Kind { EngineOil = 0, Tyre = 1 };

    Kind MyKind = Kind::EngineOil;
    GUIFillItemContainer* SampleFillItem = nullptr;

    void SetData(const std::string& serializedData) override;

protected:
    void Awake() override;
};

class GUIFillItemContainer : public engine::ComponentT<GUIFillItemContainer> {
public:
    WidgetFillOilTyre::Kind MyKind = WidgetFillOilTyre::Kind::EngineOil;
    int ItemId = 0;
    engine::UILabel *lblTitle = nullptr, *lblDescription = nullptr, *lblPrice = nullptr;
    engine::UIButton* btnBuy = nullptr;
    engine::UISprite* iconMain = nullptr;
    std::string clipFillTyre = "clipFillTyre", clipFillOil = "clipFillOil";
    int FillPrice = 0;
    bool ActionOpen = true; // no refill has run during this showing

    void Initialize(int itemId, WidgetFillOilTyre::Kind myKind);
    void btnMain_Clicked();

protected:
    void Awake() override;
};
