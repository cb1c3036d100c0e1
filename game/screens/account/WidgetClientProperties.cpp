/*
 * Fills the player card from GameManager::Client and leads to the account popups. SetData and the
 * once-a-second Update both refresh the labels through UpdateGUIInfo. Opening a popup goes through
 * OpenAbove, which notes this card in the popup's BackPopup and hides the card; SetData removes
 * that note when the card shows again.
 */
#include "game/screens/account/WidgetClientProperties.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuText.h"
#include "game/profile/GameClient.h"
#include "game/screens/account/GUIShowcase.h"
#include "game/screens/account/WidgetInviteCode.h"
#include "game/screens/missions/MissionLists.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/settings/GameSettings.h"

#include <algorithm>

namespace {

// Writes only a text that differs, so the repeated refresh leaves unchanged labels alone. A label
// the layout lacks is null and is skipped.
void SetText(engine::UILabel* label, const std::string& text) {
    if (label && label->text != text)
        label->text = text;
}

} // namespace

WidgetClientProperties* WidgetClientProperties::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("clientproperties", root);
    if (engine::GameObject* panel = MenuFind::Child(object, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    return &object.AddComponent<WidgetClientProperties>();
}

void WidgetClientProperties::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    Container = CenterContainer;
    lblClientName = MenuFind::Get<engine::UILabel>(root, "lblClientName");
    lblClientID = MenuFind::Get<engine::UILabel>(root, "lblClientID");
    lblLevel = MenuFind::Get<engine::UILabel>(root, "lblLevel");
    lblXP = MenuFind::Get<engine::UILabel>(root, "lblXP");
    lblMilage = MenuFind::Get<engine::UILabel>(root, "lblMilage");
    // The gold and oil labels are handed to a GUIShowcase on the wallet object; UpdateGUIInfo does
    // not write them.
    if (engine::GameObject* wallet = MenuFind::Child(root, "Wallet")) {
        auto& mirror = wallet->AddComponent<GUIShowcase>();
        mirror.lblGold = MenuFind::Get<engine::UILabel>(*wallet, "lblGold");
        mirror.lblOil = MenuFind::Get<engine::UILabel>(*wallet, "lblOil");
    }
    MenuFind::OnClick(root, "btnChangeName", [this] { btnChangeName_Clicked(); });
    MenuFind::OnClick(root, "btnInviteFriend", [this] { btnInviteFriend_Clicked(); });
    MenuFind::OnClick(root, "btnManualRecovery", [this] { btnManualRecovery_Clicked(); });
    MenuFind::OnClick(root, "btnGiftCode", [this] { btnGiftCode_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

// Only rows that still name this card are reset, so a BackPopup set by another opener is kept.
void WidgetClientProperties::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // Back from a popup it opened: that popup closes to wherever it was opened from next time.
    if (GUIManager* gui = GUIManager::Me)
        for (POPUP p : {POPUP::ChangeName, POPUP::InviteCode, POPUP::SaveRestore, POPUP::GiftCode})
            if (PopupStruct* row = gui->FindPopup(p); row && row->BackPopup == POPUP::ClientProperties)
                row->BackPopup = POPUP::None;
    UpdateGUIInfo();
}

void WidgetClientProperties::UpdateGUIInfo() {
    // Kilometres are used when there is no settings registry or when "Unit" is in state One. This
    // comes before the client check, so the flag follows the setting even with no profile loaded.
    UnitInKMH = !GameSettings::Me || GameSettings::StateValue("Unit") == GameSettings::SettingState::One;
    const GameClient* client = GameManager::Client.get();
    // With no client the labels keep their last texts.
    if (!client)
        return;
    // One trophy count feeds two labels: lblXP shows it as it is, lblLevel shows the level
    // ScoreToLevel derives from it.
    const int trophy = client->trophy.Get();
    SetText(lblClientName, GUIManager::LangFix(client->name));
    // The code as the invite popup shows it and friends type it (any letter case is read).
    SetText(lblClientID, WidgetInviteCode::OwnCode());
    SetText(lblXP, MenuText::N0(trophy));
    SetText(lblLevel, MenuText::N0(CommonDB::ScoreToLevel(trophy)));
    // A negative distance counts as 0. The stored value is in kilometres and is scaled only for
    // display: 100 km gives 62.1 for the mile text.
    const float km = std::max(client->milage.Get(), 0.0f);
    const std::string format = GameDic::tr(UnitInKMH ? Dic::milage_km : Dic::milage_mile);
    SetText(lblMilage, GUIManager::LangFix(
                           MenuText::Format(format, {MissionLists::Distance(UnitInKMH ? km : km * 0.621f)})));
}

void WidgetClientProperties::Update() {
    FadingWidget::Update();
    if (UpdateOnSecond)
        UpdateGUIInfo();
}

void WidgetClientProperties::btnChangeName_Clicked() {
    OpenAbove(POPUP::ChangeName);
}
void WidgetClientProperties::btnInviteFriend_Clicked() {
    OpenAbove(POPUP::InviteCode);
}
void WidgetClientProperties::btnManualRecovery_Clicked() {
    OpenAbove(POPUP::SaveRestore);
}
void WidgetClientProperties::btnGiftCode_Clicked() {
    OpenAbove(POPUP::GiftCode);
}

// Without a row for the popup nothing happens and the card stays up, so the player is not left
// with neither. BackPopup is set before the popup shows, so the way back is known however soon it
// closes.
void WidgetClientProperties::OpenAbove(POPUP popup) {
    GUIManager* gui = GUIManager::Me;
    PopupStruct* row = gui ? gui->FindPopup(popup) : nullptr;
    if (!row)
        return;
    // Popups draw in their table's order, so the card steps aside rather than cover the one it
    // opens, and comes back (with fresh data) when that one closes.
    row->BackPopup = POPUP::ClientProperties;
    Hide();
    GUIManager::ShowPopupMessage(popup, "");
}

void WidgetClientProperties::btnChangeAvatar_Clicked(int) {}
