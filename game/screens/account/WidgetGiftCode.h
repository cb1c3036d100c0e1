// The gift popup: a field for a gift code, redeemed once per account.
#pragma once

#include "game/menus/FadingWidget.h"

class GUIInput;

class WidgetGiftCode : public engine::ComponentT<WidgetGiftCode, FadingWidget> {
public:
    GUIInput* lblInput = nullptr;

    void SetData(const std::string& serializedData) override;
    void btnRedeem_Clicked();

    static WidgetGiftCode* Build(engine::GameObject& root);

protected:
    void Awake() override;
};
