/*
 * Runs a list of reward rows whose progress is stored in the player's profile. For the channel and
 * sibling rows the stored number is 0 for not done, 1 for earned but not collected and 2 for
 * collected. Showing the popup draws the rows from these numbers and then asks the host about the
 * sibling games. The answers come back later through HostMessage, which offers them to each row,
 * and a matching row moves from 0 to 1. Pressing a row at 1 pays the gold and moves it to 2.
 */
#include "game/screens/rewards/WidgetFreeGold.h"

#include "engine/scene/GameObject.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/menus/MenuFind.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/rewards/RewardRules.h"

#include <sstream>

using namespace ScreenBits;

namespace {

// The index links a row type to its profile field in SiblingState and to its entry in RewardRules,
// so the three orders must agree. The video and Telegram rows give -1, which callers use to skip
// the sibling logic.
int SiblingIndex(GUIFreeGoldContainer::Type t) {
    switch (t) {
    case GUIFreeGoldContainer::Type::Brannock:
        return 0;
    case GUIFreeGoldContainer::Type::Velmora:
        return 1;
    case GUIFreeGoldContainer::Type::Tarrow:
        return 2;
    default:
        return -1;
    }
}

// Returns a pointer into the client, so writing through it changes the profile directly. Callers
// check the index first, because an index outside 0 to 2 gives null.
SafeInt* SiblingState(GameClient& c, int index) {
    switch (index) {
    case 0:
        return &c.install_brn;
    case 1:
        return &c.install_skv;
    case 2:
        return &c.install_trw;
    default:
        return nullptr;
    }
}

// Empty fields in the middle are kept, so "a##true" gives three fields and "true" stays at index
// 2. An empty message gives no fields at all, and a trailing '#' adds none.
std::vector<std::string> Fields(const std::string& message) {
    std::vector<std::string> out;
    std::stringstream ss(message);
    std::string f;
    while (std::getline(ss, f, '#'))
        out.push_back(f);
    return out;
}

} // namespace

void GUIFreeGoldContainer::Awake() {
    engine::GameObject& row = gameObject();
    lblGold = MenuFind::Get<engine::UILabel>(row, "lblGold");
    objClaimed = MenuFind::Child(row, "objClaimed");
    objNotClaim = MenuFind::Child(row, "objNotClaim");
    objCanNotClaim = MenuFind::Child(row, "objCanNotClaim");
    MenuFind::OnClick(row, "btnMe", [this] { btnClicked(); });
}

void GUIFreeGoldContainer::UpdateGUIInfo() {
    const GameClient* client = GameManager::Client.get();
    int amount = VideoReward;
    // Cleared first because the branches below set these flags only for rows with a stored state;
    // the video row keeps both false.
    GoalAchieved = GoldClaimed = false;
    if (client) {
        if (MyType == Type::Telegram) {
            GoalAchieved = client->join_telegram.Get() > 0;
            GoldClaimed = client->join_telegram.Get() == 2;
            amount = TelegramReward;
        } else if (const int s = SiblingIndex(MyType); s >= 0) {
            // The cast is needed only because SiblingState returns a writable pointer; the value
            // is just read here.
            const int v = SiblingState(const_cast<GameClient&>(*client), s)->Get();
            GoalAchieved = v > 0;
            GoldClaimed = v == 2;
            amount = s == 0 ? BrnReward : s == 1 ? SkvReward : TrwReward;
        }
    }
    Text(lblGold, std::to_string(amount));
    Active(objClaimed, GoldClaimed);
    Active(lblGold, !GoldClaimed);
    // Of the three markers, state 0 shows objCanNotClaim, 1 shows objNotClaim and 2 shows
    // objClaimed. The video row has no state and would show none of them, so it is handled
    // separately below.
    Active(objNotClaim, !GoldClaimed && GoalAchieved);
    Active(objCanNotClaim, !GoldClaimed && !GoalAchieved && MyType != Type::VideoReward);
    if (MyType == Type::VideoReward)
        Active(objNotClaim, true);
}

// Redraws the row, acts on its stored state and redraws again if it is still the current popup.
// The video row leaves early because it closes this popup and opens another.
void GUIFreeGoldContainer::btnClicked() {
    UpdateGUIInfo();
    GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    bool changed = false;
    if (MyType == Type::VideoReward) {
        GUIManager::GoBacK();
        GUIManager::ShowPopupMessage(POPUP::VideoReward, "");
        return;
    }
    if (MyType == Type::Telegram) {
        const int v = client->join_telegram.Get();
        // The first press opens the channel and moves the state to 1, and the next press pays
        // TelegramReward and moves it to 2. Later presses only open the channel again.
        if (v == 0 || v == 2) {
            AndroidPlugin::CallPluginFunc("ShowTelegramChannel", {CommonDB::TelegramChannelID});
            if (v == 0) {
                client->join_telegram = 1;
                changed = true;
            }
        } else {
            client->gold = client->gold.Get() + TelegramReward;
            client->join_telegram = 2;
            Play("clipGathered");
            changed = true;
        }
    } else if (const int s = SiblingIndex(MyType); s >= 0) {
        SafeInt& state = *SiblingState(*client, s);
        // A Brannock row at 1 with 500 gold goes to 600 gold and state 2. At 0 the press shows the
        // game's app page instead, and at 2 it does nothing, so the reward is paid once.
        if (state.Get() == 1) {
            client->gold = client->gold.Get() + (s == 0 ? BrnReward : s == 1 ? SkvReward : TrwReward);
            state = 2;
            Play("clipGathered");
            changed = true;
        } else if (state.Get() == 0) {
            AndroidPlugin::ShowApp(std::string(RewardRules::SiblingOf(s).package));
        }
    }
    // Sent once, after both the gold and the state have changed, so the two travel in the same
    // update.
    if (changed)
        PacketManager::ClientUpdate({"gold", "install_trw", "install_skv", "install_brn", "join_telegram"});
    UpdateGUIInfo();
}

void GUIFreeGoldContainer::AskInstalled() {
    const int s = SiblingIndex(MyType);
    if (s >= 0)
        // The answer names its package and reaches every row through WidgetFreeGold::HostMessage,
        // so the three questions in a row need no pending callback of their own.
        AndroidPlugin::CheckInstalledProgram(std::string(RewardRules::SiblingOf(s).package), nullptr);
}

void GUIFreeGoldContainer::JavaMessage(const std::string& message) {
    const int s = SiblingIndex(MyType);
    GameClient* client = GameManager::Client.get();
    if (s < 0 || !client)
        return;
    const std::vector<std::string> f = Fields(message);
    // Each row receives each answer, so a row must first check that the package is its own.
    if (f.empty() || RewardRules::SiblingByPackage(f[0]) != s)
        return; // another game's answer
    if (f.size() < 3 || f[2] != "true")
        return; // a missing or unreadable answer means not installed
    SafeInt& state = *SiblingState(*client, s);
    if (state.Get() >= 1)
        return; // never goes down, and 1 stays 1
    state = 1;
    PacketManager::ClientUpdate({"install_brn", "install_skv", "install_trw"});
}

void WidgetFreeGold::Awake() {
    FadingWidget::Awake();
    const struct {
        const char* name;
        GUIFreeGoldContainer::Type type;
    } rows[] = {{"rowVideo", GUIFreeGoldContainer::Type::VideoReward},
                {"rowTelegram", GUIFreeGoldContainer::Type::Telegram},
                {"rowBrannock", GUIFreeGoldContainer::Type::Brannock},
                {"rowVelmora", GUIFreeGoldContainer::Type::Velmora},
                {"rowTarrow", GUIFreeGoldContainer::Type::Tarrow}};
    // A row missing from the layout is skipped. The type is set here, before SetData draws the
    // row, since a new container starts as VideoReward.
    for (const auto& r : rows)
        if (engine::GameObject* go = MenuFind::Child(gameObject(), r.name)) {
            ScreenMirror::MirrorForReading(*go);
            auto& item = go->AddComponent<GUIFreeGoldContainer>();
            item.MyType = r.type;
            Items.push_back(&item);
        }
}

void WidgetFreeGold::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // The stored state is drawn at once, without waiting for the host to answer.
    for (GUIFreeGoldContainer* item : Items) {
        item->UpdateGUIInfo();
        item->AskInstalled();
    }
}

void WidgetFreeGold::HostMessage(const std::string& message) {
    // If the popup does not exist the answer is dropped; the question is asked again at the next
    // showing.
    if (auto* popup = GUIManager::Popup<WidgetFreeGold>())
        for (GUIFreeGoldContainer* item : popup->Items)
            item->JavaMessage(message);
}
