/*
 * Shows the player's invite code, shares it as an invitation and sends a friend's code for
 * redemption. SetData stores OwnCode's result in InviteCode, which the label, the invitation and
 * the share check all use, so they agree until the next SetData. Redeeming is a separate path: the
 * typed text is parsed, sent through PacketManager, and the popup closes at once.
 */
#include "game/screens/account/WidgetInviteCode.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/db/CommonDB.h"
#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuText.h"
#include "game/net/AccountInput.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/account/AccountText.h"
#include "game/screens/account/GUIInput.h"
#include "game/screens/missions/ScreenMirror.h"

#include <algorithm>
#include <cctype>

WidgetInviteCode* WidgetInviteCode::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("invitecode", root);
    if (engine::GameObject* panel = MenuFind::Child(object, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    return &object.AddComponent<WidgetInviteCode>();
}

void WidgetInviteCode::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    lblMyCode = MenuFind::Get<engine::UILabel>(root, "lblMyCode");
    lblMainContent = MenuFind::Get<engine::UILabel>(root, "lblMainContent");
    lblInput = GUIInput::Attach(MenuFind::Get<engine::UIInput>(root, "lblInput"),
                                AccountText::Shown("invite_placeholder"));
    MenuFind::OnClick(root, "btnShare", [this] { btnShare_Clicked(); });
    MenuFind::OnClick(root, "btnRedeem", [this] { btnRedeem_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

std::string WidgetInviteCode::OwnCode() {
    // A negative number means no account and gives "-", the mark btnShare_Clicked tests for; 0
    // counts as an account.
    const int number = GameClient::MainNo();
    if (number < 0)
        return "-";
    std::string code = GameClient::ClientNoToInvID(number);
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

void WidgetInviteCode::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // Read again at each showing, so an account number obtained since the last one replaces the
    // "-".
    InviteCode = OwnCode();
    if (lblMyCode)
        lblMyCode->text = InviteCode;
    if (lblMainContent)
        lblMainContent->text = GUIManager::LangFix(MenuText::Format(
            GameDic::tr(Dic::inv_main_content), {MenuText::N0(CommonDB::InviteRedeemGold.Get())}));
    if (lblInput)
        lblInput->Clear();
}

// The translated text's placeholders depend on this order of values: game name, code, bundle ID.
std::string WidgetInviteCode::Invitation() const {
    return MenuText::Format(GameDic::tr(Dic::inv_content),
                            {CommonDB::GameName, InviteCode, CommonDB::BundleID});
}

void WidgetInviteCode::btnShare_Clicked() {
    if (InviteCode == "-")
        return; // no account yet: nothing a friend could enter
    AndroidPlugin::InviteFriends(Invitation());
}

void WidgetInviteCode::btnRedeem_Clicked() {
    // An empty or missing field is not stopped here: whatever ParseInviteCode makes of it goes to
    // the request.
    const std::string typed = lblInput ? lblInput->Text() : std::string();
    PacketManager::ShopInvRedeem(AccountInput::ParseInviteCode(typed));
    if (lblInput)
        lblInput->Clear();
    // The answer comes later, as a toast.
    GUIManager::GoBacK();
}
