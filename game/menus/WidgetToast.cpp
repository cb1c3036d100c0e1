/*
 * Shows a message by running the base show, filling the label, then requesting the hide.
 */
#include "game/menus/WidgetToast.h"

#include "engine/ui/UILabel.h"
#include "game/menus/MenuFind.h"

void WidgetToast::Awake() {
    FadingWidget::Awake();
    // A label assigned beforehand is kept.
    if (!lblMainText)
        lblMainText = MenuFind::Get<engine::UILabel>(gameObject(), "lblMainText");
}

void WidgetToast::Show(float delay, const std::string& serializedData) {
    FadingWidget::Show(delay, serializedData);
    if (lblMainText)
        lblMainText->text = serializedData;
    Hide();
}
