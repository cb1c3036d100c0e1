// A menu widget whose child "Center Container" fades with its show value: the look of nearly
// every popup, of the menu bars and of the screens that have no behaviour of their own yet.
#pragma once

#include "game/menus/MenuWidget.h"

namespace engine {
class UIWidget;
}

class FadingWidget : public engine::ComponentT<FadingWidget, MenuWidget> {
public:
    engine::UIWidget* CenterContainer = nullptr; // found when the widget wakes; else its own widget

protected:
    void Awake() override;
    void Update() override;
};
