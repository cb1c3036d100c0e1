/*
 * Drives the upgrade rows for the player's current bike. Attach puts a component on each row it
 * finds and gives it a kind; Awake looks up the row's parts, and each enable redraws them. Levels,
 * prices and permission all come from GarageRules, so a row keeps no copy of them. A press asks
 * for permission, sends the request or shows the reason, then redraws the row and Home.
 */
#include "game/screens/garage/GUIUpgradeContainer.h"

#include "engine/scene/GameObject.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/GUIDiscreetPrg.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/home/WidgetHome.h"

using namespace ScreenBits;

namespace {

// The names are part of the layout lookups: "Speed" leads to the row "Speed Upgrade" and the label
// "lblSpeedLvl". Changing a string here breaks both.
const char* KindName(GarageRules::UpgradeKind kind) {
    switch (kind) {
    case GarageRules::UpgradeKind::Speed:
        return "Speed";
    case GarageRules::UpgradeKind::Torque:
        return "Torque";
    case GarageRules::UpgradeKind::Control:
        return "Control";
    case GarageRules::UpgradeKind::Brake:
        break;
    }
    return "Brake";
}

// Use uid only when this returns true, as it may be written with an out-of-range value before the
// check fails. True also means that GameManager::Client exists, which the callers rely on when
// they dereference it.
bool CurrentBike(int& uid) {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return false;
    uid = client->bike_id.Get();
    return uid >= 0 && uid < static_cast<int>(CommonDB::Bikes.size()) &&
           uid < static_cast<int>(client->bikes_data.size());
}

} // namespace

int GUIUpgradeContainer::Attach(engine::GameObject& tab) {
    int found = 0;
    for (KIND kind : {KIND::Speed, KIND::Torque, KIND::Control, KIND::Brake}) {
        engine::GameObject* row = MenuFind::Child(tab, std::string(KindName(kind)) + " Upgrade");
        // A missing row is skipped, so the returned count can be below four.
        if (!row)
            continue;
        auto& c = row->AddComponent<GUIUpgradeContainer>();
        c.MyKind = kind;
        ++found;
    }
    return found;
}

void GUIUpgradeContainer::Awake() {
    engine::GameObject& root = gameObject();
    lblMain = MenuFind::Get<engine::UILabel>(root, "lblMain");
    btnUpgrade = MenuFind::Get<engine::UIButton>(root, "btnUpgrade");
    btnUpgradeMax = MenuFind::Get<engine::UIButton>(root, "btnUpgradeMax");
    lblUpgradePrice = MenuFind::Get<engine::UILabel>(root, "lblUpgradePrice");
    lblUpgradeLevel = MenuFind::Get<engine::UILabel>(root, std::string("lbl") + KindName(MyKind) + "Lvl");
    iconOil = MenuFind::Get<engine::UISprite>(root, "iconOil");
    iconGold = MenuFind::Get<engine::UISprite>(root, "iconGold");
    prgContinues = MenuFind::Get<engine::UIProgressBar>(root, "prgContinues");
    prgContinuesBack = MenuFind::Get<engine::UIProgressBar>(root, "prgContinuesBack");
    prgContinuesBacker = MenuFind::Get<engine::UIProgressBar>(root, "prgContinuesBacker");
    // A GUIDiscreetPrg already on the object is reused, so it does not end up with two.
    if (engine::GameObject* d = MenuFind::Child(root, "prgDiscreet"))
        prgDiscreet = d->GetComponent<GUIDiscreetPrg>() ? d->GetComponent<GUIDiscreetPrg>()
                                                        : &d->AddComponent<GUIDiscreetPrg>();
    MenuFind::OnClick(root, "btnUpgrade", [this] { btnUpgrade_Clicked(); });
    MenuFind::OnClick(root, "btnUpgradeMax", [this] { btnUpgradeMax_Clicked(); });
}

void GUIUpgradeContainer::OnEnable() {
    UpdateGUIInfo();
}

// Without a valid current bike the row keeps its last contents.
void GUIUpgradeContainer::UpdateGUIInfo() {
    int uid = 0;
    if (!CurrentBike(uid))
        return;
    const GameClient& client = *GameManager::Client;
    const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(uid)];
    Active(iconGold, row.BuyWithGold);
    Active(iconOil, !row.BuyWithGold);
    const int L = GarageRules::Level(client, uid, MyKind);
    // At level 5 the next level stays 5, so the gain shown is 0 and the next-level bar matches the
    // current one.
    const int N = std::min(L + 1, GarageRules::MaxLevel);
    const float vL = GarageRules::StatValue(uid, MyKind, L);
    const float vN = GarageRules::StatValue(uid, MyKind, N);
    const float v5 = GarageRules::StatValue(uid, MyKind, GarageRules::MaxLevel);
    // The arguments are gain, current and next, while the text puts the current value first: 100
    // now and 110 next reads as 100, then +10, then 110.
    const std::string format = MyKind == KIND::Speed ? " {1} (+{0}) --> {2}" : "{1} (+{0}) --> {2}";
    Text(lblMain, MenuText::Format(format, {MenuText::N1(vN - vL), MenuText::N1(vL), MenuText::N1(vN)}));
    const float full = GarageRules::StatMax(MyKind);
    // The three bars share one scale, so their lengths can be compared: now, after the next level,
    // and at the maximum.
    Bar(prgContinues, full > 0 ? vL / full : 0.0f);
    Bar(prgContinuesBack, full > 0 ? vN / full : 0.0f);
    Bar(prgContinuesBacker, full > 0 ? v5 / full : 0.0f);
    Text(lblUpgradePrice, MenuText::N0(GarageRules::UpgradePrice(client, uid, MyKind)));
    const bool atMax = L >= GarageRules::MaxLevel;
    // The two buttons exclude each other, so a row at the maximum can only answer with the toast.
    Active(btnUpgrade, !atMax);
    Active(btnUpgradeMax, atMax);
    if (prgDiscreet)
        prgDiscreet->SetValue(L);
    Text(lblUpgradeLevel, std::to_string(L));
}

void GUIUpgradeContainer::btnUpgrade_Clicked() {
    int uid = 0;
    if (!CurrentBike(uid))
        return;
    const GameClient& client = *GameManager::Client;
    // Permission is asked again at the press, since gold, oil or the level may have changed since
    // the row was drawn.
    switch (GarageRules::CanUpgrade(client, uid, MyKind)) {
    case GarageRules::Refusal::None:
        // The price sent is computed now from the current level, not read back from the label.
        PacketManager::BikeUpgrade(uid, static_cast<int>(MyKind),
                                   GarageRules::UpgradePrice(client, uid, MyKind));
        Play(clipUpgrade);
        break;
    case GarageRules::Refusal::Gold:
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughGold);
        break;
    case GarageRules::Refusal::Oil:
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughOil);
        break;
    // Shows the same toast as the max button, in case the level reached the maximum after the last
    // redraw.
    case GarageRules::Refusal::MaxLevel:
        btnUpgradeMax_Clicked();
        break;
    // An unknown or unowned bike gets no message.
    default:
        break;
    }
    UpdateGUIInfo();
    if (WidgetHome* home = GUIManager::Section<WidgetHome>())
        home->UpdateGUIInfo(); // the tab's levels and total
}

void GUIUpgradeContainer::btnUpgradeMax_Clicked() {
    GUIManager::ShowToast(Tr(Dic::max_upgrade), 1.0f);
}
