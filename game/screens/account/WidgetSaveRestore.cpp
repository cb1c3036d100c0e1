/*
 * Shows and copies the player's save code and restores another profile in two steps.
 * btnRestore_Clicked parses the typed code, turns to the confirmation page and keeps the code in
 * m_pending; btnConfirmRestore_Clicked sends that stored code. ShowConfirmation switches the pages
 * and drops m_pending whenever the main page returns, which covers confirming, cancelling and a
 * new showing.
 */
#include "game/screens/account/WidgetSaveRestore.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/host/AndroidPlugin.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/net/NetUI.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/account/AccountText.h"
#include "game/screens/account/GUIInput.h"
#include "game/screens/missions/ScreenMirror.h"

namespace {

// Writes a parsed code back as text: an ID of "ab" with password 1234 gives "ab-1234".
// btnRestore_Clicked compares this with MainUsername, so both need the same form; using the
// rebuilt text keeps accepted differences in typing out of the comparison.
std::string SaveCode(const RestoreCode& code) {
    return GameClient::ClientNoToInvID(code.ClientNo) + "-" + std::to_string(code.Password);
}

} // namespace

WidgetSaveRestore* WidgetSaveRestore::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("saverestore", root);
    if (engine::GameObject* panel = MenuFind::Child(object, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    return &object.AddComponent<WidgetSaveRestore>();
}

void WidgetSaveRestore::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    lblUserIDSave = MenuFind::Get<engine::UILabel>(root, "lblUserIDSave");
    lblUserIDRestore = GUIInput::Attach(MenuFind::Get<engine::UIInput>(root, "lblUserIDRestore"),
                                        AccountText::Shown("restore_placeholder"));
    objMainPage = MenuFind::Child(root, "objMainPage");
    objConfirmPage = MenuFind::Child(root, "objConfirmPage");
    lblConfirm = MenuFind::Get<engine::UILabel>(root, "lblConfirm");
    MenuFind::OnClick(root, "btnCopy", [this] { btnCopy_Clicked(); });
    MenuFind::OnClick(root, "btnRestore", [this] { btnRestore_Clicked(); });
    MenuFind::OnClick(root, "btnConfirmRestore", [this] { btnConfirmRestore_Clicked(); });
    MenuFind::OnClick(root, "btnCancelRestore", [this] { btnCancelRestore_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

void WidgetSaveRestore::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    if (lblUserIDSave)
        lblUserIDSave->text = GameClient::MainUsername();
    if (lblUserIDRestore)
        lblUserIDRestore->Clear();
    ShowConfirmation(false);
}

// Showing the page does not set m_pending; the caller does that.
void WidgetSaveRestore::ShowConfirmation(bool shown) {
    if (!shown)
        m_pending.reset();
    if (objMainPage)
        objMainPage->SetActive(!shown);
    if (objConfirmPage)
        objConfirmPage->SetActive(shown);
}

void WidgetSaveRestore::btnCopy_Clicked() {
    const std::string code = GameClient::MainUsername();
    if (code.empty() || code == "-")
        return; // no account yet: nothing worth keeping
    AndroidPlugin::CopyText(code);
    AccountText::Toast("save_copied");
}

void WidgetSaveRestore::btnRestore_Clicked() {
    const std::string typed = lblUserIDRestore ? lblUserIDRestore->Text() : std::string();
    // Text that does not parse stays in the field for correction, and the page does not change.
    const std::optional<RestoreCode> code = AccountInput::ParseRestoreCode(typed);
    if (!code) {
        NetUI::Toast(Dic::restore_incorrect_id);
        return;
    }
    // The player's own code replaces nothing: the request says so without asking.
    if (SaveCode(*code) == GameClient::MainUsername()) {
        PacketManager::ClientRestore(code->ClientNo, code->Password);
        return;
    }
    // The parsed code is stored, not the text, so later edits to the field cannot change what gets
    // confirmed.
    ShowConfirmation(true);
    m_pending = code;
    if (lblConfirm)
        lblConfirm->text =
            AccountText::Shown("restore_confirm", {SaveCode(*code), GameClient::MainUsername()});
}

void WidgetSaveRestore::btnConfirmRestore_Clicked() {
    if (!m_pending)
        return; // one request per confirmation
    // The copy is needed because ShowConfirmation(false) resets m_pending. Resetting before the
    // request means a second click finds nothing to send.
    const RestoreCode code = *m_pending;
    ShowConfirmation(false);
    PacketManager::ClientRestore(code.ClientNo, code.Password);
}

// The typed code stays in the field, so the player can correct it or try again.
void WidgetSaveRestore::btnCancelRestore_Clicked() {
    ShowConfirmation(false);
}
