/*
 * Takes a gift code from the player and passes it to PacketManager. Awake attaches the input and
 * wires the buttons, SetData empties the field at each showing, and btnRedeem_Clicked sends the
 * text as typed.
 */
#include "game/screens/account/WidgetGiftCode.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIInput.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/net/PacketManager.h"
#include "game/screens/account/AccountText.h"
#include "game/screens/account/GUIInput.h"
#include "game/screens/missions/ScreenMirror.h"

WidgetGiftCode* WidgetGiftCode::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("giftcode", root);
    if (engine::GameObject* panel = MenuFind::Child(object, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    return &object.AddComponent<WidgetGiftCode>();
}

void WidgetGiftCode::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    lblInput = GUIInput::Attach(MenuFind::Get<engine::UIInput>(root, "lblInput"),
                                AccountText::Shown("gift_placeholder"));
    MenuFind::OnClick(root, "btnRedeem", [this] { btnRedeem_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

void WidgetGiftCode::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // A code left from an earlier showing is dropped, so it is not sent again by mistake.
    if (lblInput)
        lblInput->Clear();
}

// A missing field sends an empty string, so the request still runs and can answer. Nothing here
// clears the field, which leaves a refused code to be corrected.
void WidgetGiftCode::btnRedeem_Clicked() {
    // The request checks the code (pasted line breaks, "none"), says how it went and closes the
    // popup when it was taken.
    PacketManager::ShopGiftRedeem(lblInput ? lblInput->Text() : std::string());
}
