/*
 * Passes a press on the row's button to the start popup, with Index telling it which event is
 * meant; while Popup is unset a press does nothing.
 */
#include "game/screens/social/GUIEventButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/menus/MenuFind.h"
#include "game/screens/social/WidgetStartPopup.h"

void GUIEventButton::Awake() {
    lblText = MenuFind::Get<engine::UILabel>(gameObject(), "lblText");
    button = gameObject().GetComponent<engine::UIButton>();
    if (button)
        button->onClick.push_back([this] { btnClicked(); });
}

void GUIEventButton::btnClicked() {
    if (Popup)
        Popup->btnEvent_Clicked(Index);
}
