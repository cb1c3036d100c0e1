/*
 * Runs the change-name popup from layout to request. SetData fills the field with the current
 * name, Update re-checks the typed text and sets the OK button to match, and a click on OK hands
 * the text to PacketManager and goes back. They share lblInput, which Awake attaches to the
 * layout's input and which may be null, so its uses are guarded.
 */
#include "game/screens/account/WidgetChangeName.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/flow/GameManager.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/net/AccountInput.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/account/AccountText.h"
#include "game/screens/account/GUIInput.h"
#include "game/screens/missions/ScreenMirror.h"

WidgetChangeName* WidgetChangeName::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("changename", root);
    if (engine::GameObject* panel = MenuFind::Child(object, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    return &object.AddComponent<WidgetChangeName>();
}

void WidgetChangeName::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    auto* field = MenuFind::Get<engine::UIInput>(root, "lblInput");
    // With a maximum of 20 characters the field takes 40, so an overlong name stays visible and
    // turns OK off instead of being cut at the maximum.
    if (field)
        field->characterLimit =
            2 * static_cast<int>(AccountInput::MaxNameChars); // room to see it is too long
    lblInput = GUIInput::Attach(field, AccountText::Shown("name_placeholder"));
    lblName = lblInput ? lblInput->ShowLable : nullptr;
    btnOK = MenuFind::Get<engine::UIButton>(root, "btnOK");
    MenuFind::OnClick(root, "btnOK", [this] { btnOK_Clicked(); });
    MenuFind::OnClick(root, "btnClear", [this] { btnClear_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

void WidgetChangeName::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // Without a client the field is left as it was.
    if (lblInput && lblInput->Input && GameManager::Client)
        lblInput->Input->SetValue(GameManager::Client->name);
}

void WidgetChangeName::Update() {
    FadingWidget::Update();
    // Checked on what would be sent, never on the shaped label.
    const bool valid = lblInput && AccountInput::IsValidName(lblInput->Text());
    // The button is set only when validity flips, not on every Update.
    if (btnOK && btnOK->isEnabled() != valid)
        btnOK->SetIsEnabled(valid);
}

void WidgetChangeName::btnOK_Clicked() {
    // The text can change after the last Update, so the button's state alone does not prove the
    // name valid.
    if (!lblInput || !AccountInput::IsValidName(lblInput->Text()))
        return;
    PacketManager::ClientChangeName(lblInput->Text());
    GUIManager::GoBacK();
}

// An empty name is too short, so the next Update turns OK off.
void WidgetChangeName::btnClear_Clicked() {
    if (lblInput)
        lblInput->Clear();
}
