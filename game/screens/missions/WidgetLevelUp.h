// The level-up popup, opened by the game manager half a second after the garage has loaded when
// level-up gold is owed. It shows the player's level and the gold that gathering pays: all that
// is owed, once, written to the device together with the profile.
#pragma once

#include "game/menus/MenuWidget.h"

namespace engine {
class UILabel;
class UIWidget;
} // namespace engine

class WidgetLevelUp : public engine::ComponentT<WidgetLevelUp, MenuWidget> {
public:
    engine::UILabel *lblLevel = nullptr, *lblPrize = nullptr;
    engine::UIWidget* Container = nullptr; // "Center Container"

    void SetData(const std::string& serializedData) override;
    void btnGather_Clicked();

protected:
    void Awake() override;
    void Update() override;
};
