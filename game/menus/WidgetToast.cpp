#include "game/menus/WidgetToast.h"

#include "engine/ui/UILabel.h"
#include "game/menus/MenuFind.h"

void WidgetToast::Awake() {
    if (!CenterContainer)
        CenterContainer = MenuFind::Get<engine::UIWidget>(gameObject(), "Center Container");
    if (!lblMainText)
        lblMainText = MenuFind::Get<engine::UILabel>(gameObject(), "lblMainText");
}

void WidgetToast::Show(float delay, const std::string& serializedData) {
    MenuWidget::Show(delay, serializedData);
    if (lblMainText)
        lblMainText->text = serializedData;
    Hide();
}

void WidgetToast::Update() {
    MenuWidget::Update();
    if (CenterContainer)
        CenterContainer->alpha = ShowPercent;
}
