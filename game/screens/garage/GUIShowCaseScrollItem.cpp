/*
 * Fills one list row from the bike tables and the player's profile, and turns presses on it into
 * select and buy requests. Bind has to run first to find the row's parts; Initialize then sets the
 * bike and the list kind and draws the row. A press on a shop row refreshes it and copies its
 * state to the showcase's info panel, while a press on a garage row selects the bike. Buying asks
 * GarageRules again, then redraws the row and the panel whatever the answer was.
 */
#include "game/screens/garage/GUIShowCaseScrollItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRows.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainBaseManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/GarageRules.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/garage/WidgetShopGarageShowcase.h"

using namespace ScreenBits;
using GarageRules::UpgradeKind;

namespace {

template <class T> T* Part(engine::GameObject& row, const char* name) {
    return MenuFind::Get<T>(row, name);
}

// Gives an index into ClassColors. Any class other than B, A, S or SS gives 0, so the result stays
// within the five colours.
int ClassIndex(const std::string& c) {
    if (c == "B")
        return 1;
    if (c == "A")
        return 2;
    if (c == "S")
        return 3;
    if (c == "SS")
        return 4;
    return 0;
}

// Without a GameManager the model counts as present, the same choice GarageRules::Available makes.
bool HasModel(int uid) {
    return !GameManager::Me || GameManager::Me->IsModelAvailable(CHECK4::Bikes, uid);
}

void SetAngle(float angle) {
    if (MainBaseManager::Me && MainBaseManager::Me->Camera)
        MainBaseManager::Me->Camera->DesProAngle = angle;
}

} // namespace

// The callbacks capture this row, so every row has to be bound on its own object and must live as
// long as its buttons can be pressed.
void GUIShowCaseScrollItem::Bind(WidgetShopGarageShowcase& showcase) {
    wdgShowCase = &showcase;
    engine::GameObject& row = gameObject();
    icnMain = Part<engine::UISprite>(row, "icnMain");
    lblLevel = Part<engine::UILabel>(row, "lblLevel");
    lblName = Part<engine::UILabel>(row, "lblName");
    lblDescription = Part<engine::UILabel>(row, "lblDescription");
    lblSpeed = Part<engine::UILabel>(row, "lblSpeed");
    lblTorque = Part<engine::UILabel>(row, "lblTorque");
    lblControl = Part<engine::UILabel>(row, "lblControl");
    lblBrake = Part<engine::UILabel>(row, "lblBrake");
    prgSpeed = Part<engine::UIProgressBar>(row, "prgSpeed");
    prgTorque = Part<engine::UIProgressBar>(row, "prgTorque");
    prgControl = Part<engine::UIProgressBar>(row, "prgControl");
    prgBrake = Part<engine::UIProgressBar>(row, "prgBrake");
    lblClass = Part<engine::UILabel>(row, "lblClass");
    iconClassBack = Part<engine::UISprite>(row, "iconClassBack");
    objUpgradeNeeded = MenuFind::Child(row, "objUpgradeNeeded");
    objComingSoon = MenuFind::Child(row, "objComingSoon");
    objOnlyInShop = MenuFind::Child(row, "objOnlyInShop");
    objLock = MenuFind::Child(row, "objLock");
    btnGoldPrice = Part<engine::UIButton>(row, "btnGoldPrice");
    lblGoldPrice = Part<engine::UILabel>(row, "lblGoldPrice");
    btnOilPrice = Part<engine::UIButton>(row, "btnOilPrice");
    lblOilPrice = Part<engine::UILabel>(row, "lblOilPrice");
    objAlreadyBought = MenuFind::Child(row, "objAlreadyBought");
    objNotBought = MenuFind::Child(row, "objNotBought");
    objOnlyInGarage = MenuFind::Child(row, "objOnlyInGarage");
    objAlreadySelected = MenuFind::Child(row, "objAlreadySelected");
    btnSelect = Part<engine::UIButton>(row, "btnSelect");
    engine::UIRows::Bind(row, "btnShow", [this] { btnShow_Clicked(); });
    engine::UIRows::Bind(row, "btnSelect", [this] { btnSelect_Clicked(); });
    // Both price buttons share one handler: the currency follows from the bike's BuyWithGold, not
    // from the button that was pressed.
    engine::UIRows::Bind(row, "btnGoldPrice", [this] { btnBuy_Clicked(); });
    engine::UIRows::Bind(row, "btnOilPrice", [this] { btnBuy_Clicked(); });
}

// The bike and the list kind are stored before the redraw because UpgadteGUI reads both.
void GUIShowCaseScrollItem::Initialize(int uid, KIND shopOrGarage) {
    BikeUID = uid;
    ShopOrGarage = shopOrGarage;
    if (auto* w = GetComponent<engine::UIWidget>())
        w->uid = uid;
    UpgadteGUI();
}

// Changes only whether the button is enabled; UpgadteGUI decides whether it is shown.
void GUIShowCaseScrollItem::SetSelect(bool on) {
    if (btnSelect)
        btnSelect->SetIsEnabled(on);
}

// Redraws the whole row from the current tables and profile. When there is no client or the bike
// is out of range it returns at once, and the row keeps what it showed before.
void GUIShowCaseScrollItem::UpgadteGUI() {
    const GameClient* client = GameManager::Client.get();
    // BikeUID indexes both the bike table and the profile's records, which may differ in length,
    // so it is checked against each.
    if (!client || BikeUID < 0 || BikeUID >= static_cast<int>(CommonDB::Bikes.size()) ||
        BikeUID >= static_cast<int>(client->bikes_data.size()))
        return;
    const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(BikeUID)];
    const ClientBike& bike = client->bikes_data[static_cast<std::size_t>(BikeUID)];
    // A row is redrawn many times, so states left from the last pass are switched off first.
    // objNotBought and objLock are not in this list, so each branch below has to set them itself.
    for (engine::GameObject* go : {objOnlyInShop, objOnlyInGarage, objComingSoon, objUpgradeNeeded,
                                   objAlreadySelected, objAlreadyBought})
        Active(go, false);
    Active(btnSelect, false);
    const bool model = HasModel(BikeUID);
    // A ReleaseVer of 0 asks for no version. With ReleaseVer 5, version 4 is too old and version 5
    // is enough.
    const bool newer = row.ReleaseVer > 0 && GameManager::Me && GameManager::Me->Version < row.ReleaseVer;
    // This test comes before the coming-soon one, so a bike without a model shows the upgrade
    // state even when its ReleaseVer is negative. The stats are not refilled on this path.
    if (!model || newer) {
        Active(objUpgradeNeeded, true);
        Active(objNotBought, false);
        Active(objLock, false);
    } else {
        // A negative ReleaseVer marks a bike that is announced but not obtainable. Its stats are
        // still filled in below.
        if (row.ReleaseVer < 0) {
            Active(objComingSoon, true);
            Active(objNotBought, false);
            Active(objLock, false);
        } else if (ShopOrGarage == KIND::Garage) {
            // Ownership is not checked here, since GarageOrder lists only bought bikes;
            // btnSelect_Clicked checks it again before selecting.
            Active(objOnlyInGarage, true);
            Active(objNotBought, false);
            Active(objLock, false);
            const bool current = client->bike_id.Get() == BikeUID;
            Active(objAlreadySelected, current);
            Active(btnSelect, !current);
        } else {
            Active(objOnlyInShop, true);
            Active(objLock, false);
            Text(lblLevel, GUIManager::LangFix(MenuText::Format("Lv {0}", {MenuText::N0(row.UnlockLevel)})));
            // Any HasBike value other than 1 is treated as not bought, while the lock needs
            // HasBike 0 and a player level that is too low.
            if (bike.HasBike.Get() != 1) {
                Active(objNotBought, true);
                Active(objLock, GarageRules::NeedsUnlock(*client, BikeUID));
                // One price button is shown and the other hidden. btnShow_Clicked later reads that
                // visibility to choose the currency icon and the price text.
                Active(btnGoldPrice, row.BuyWithGold);
                Active(btnOilPrice, !row.BuyWithGold);
                Text(row.BuyWithGold ? lblGoldPrice : lblOilPrice, MenuText::N0(row.BuyPrice));
            } else {
                Active(objNotBought, false);
                const bool current = client->bike_id.Get() == BikeUID;
                Active(objAlreadySelected, current);
                Active(btnSelect, !current);
            }
        }
        struct Stat {
            UpgradeKind kind;
            int level;
            engine::UILabel* label;
            engine::UIProgressBar* bar;
        };
        // The levels are passed as stored; StatValue clamps them before using them as an index.
        const Stat stats[] = {{UpgradeKind::Speed, bike.LvSpeed.Get(), lblSpeed, prgSpeed},
                              {UpgradeKind::Torque, bike.LvTorque.Get(), lblTorque, prgTorque},
                              {UpgradeKind::Control, bike.LvControl.Get(), lblControl, prgControl},
                              {UpgradeKind::Brake, bike.LvBrake.Get(), lblBrake, prgBrake}};
        for (const Stat& s : stats) {
            const float v = GarageRules::StatValue(BikeUID, s.kind, s.level);
            const float full = GarageRules::StatMax(s.kind);
            // The bar takes a fraction of the best value of all bikes: 150 against a maximum of
            // 200 gives 0.75. A maximum of 0 gives an empty bar instead of a division by zero.
            Bar(s.bar, full > 0 ? v / full : 0.0f);
            Text(s.label, MenuText::F1(v));
        }
    }
    Text(lblName, GUIManager::LangFix(row.Name));
    Text(lblDescription, GUIManager::LangFix(row.Description));
    // Without the model the number is -1, so the sprite name becomes "icon Bike (-1)" rather than
    // the bike's own icon.
    if (icnMain)
        icnMain->spriteName = "icon Bike (" + std::to_string(model ? row.SprNo : -1) + ")";
    Text(lblClass, row.Class);
    const glm::vec4 colour = ClassColors[static_cast<std::size_t>(ClassIndex(row.Class))];
    if (iconClassBack)
        iconClassBack->color = colour;
}

// Shows the row's bike in the showcase. Nothing happens for a bike without a model or for a row
// that was not bound.
void GUIShowCaseScrollItem::btnShow_Clicked() {
    if (!HasModel(BikeUID) || !wdgShowCase)
        return;
    // The redraw has to come first, because the panel below is filled from what this row shows,
    // not from the tables.
    UpgadteGUI();
    if (ShopOrGarage == KIND::Garage) {
        btnSelect_Clicked();
        return;
    }
    WidgetShopGarageShowcase& w = *wdgShowCase;
    w.ShowBike(BikeUID);
    const GameClient* client = GameManager::Client.get();
    const bool bought = client && GarageRules::Owned(*client, BikeUID);
    // The info panel is for bikes that are not bought yet; a bought one is shown without it.
    Active(w.InfoPanel, !bought);
    if (!bought) {
        w.DesLockAlpha = 1.0f;
        SetAngle(0.7557927f);
        if (w.lblLevel && lblLevel) {
            w.lblLevel->text = lblLevel->text;
            w.lblLevel->gameObject().SetActive(lblLevel->gameObject().activeSelf());
        }
        Active(w.objComingSoon, Visible(objComingSoon));
        Active(w.objUpgradeNeeded, Visible(objUpgradeNeeded));
        Active(w.objLock, Visible(objLock));
        // A locked bike also has objOnlyInShop on, so the lock is ruled out here to keep the panel
        // from offering a purchase and a lock together.
        Active(w.objShop, Visible(objOnlyInShop) && !Visible(objLock));
        Active(w.iconOil, Visible(btnOilPrice));
        Active(w.iconGold, Visible(btnGoldPrice));
        if (w.lblPrice)
            w.lblPrice->text = Visible(btnOilPrice) ? (lblOilPrice ? lblOilPrice->text : "")
                                                    : (lblGoldPrice ? lblGoldPrice->text : "");
    } else {
        w.DesLockAlpha = 0.0f;
        SetAngle(-5000.0f);
        // These are cleared as well as the panel, so nothing from the bike shown before stays on.
        for (engine::GameObject* go : {w.objComingSoon, w.objUpgradeNeeded, w.objLock, w.objShop})
            Active(go, false);
        if (w.lblLevel)
            w.lblLevel->gameObject().SetActive(false);
    }
}

void GUIShowCaseScrollItem::btnSelect_Clicked() {
    const GameClient* client = GameManager::Client.get();
    // Only a bought bike that this build can show becomes the current one.
    if (!client || !HasModel(BikeUID) || !GarageRules::Owned(*client, BikeUID))
        return;
    // No request is sent for the bike that is already current, but the showcase still turns to it
    // and its items are refreshed.
    if (client->bike_id.Get() != BikeUID)
        PacketManager::BikeSelect(BikeUID);
    if (wdgShowCase) {
        wdgShowCase->ShowBike(BikeUID);
        wdgShowCase->RefreshItems();
    }
}

void GUIShowCaseScrollItem::btnBuy_Clicked() {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    // Decided again at the press, from the numbers: an owned bike is never bought twice, and a
    // bike this build cannot use is never bought or unlocked.
    switch (GarageRules::CanBuy(*client, BikeUID)) {
    // The popup receives the bike and a second number in one string: bike 7 is passed as "7;0".
    case GarageRules::Refusal::Locked:
        if (GarageRules::Available(BikeUID))
            GUIManager::ShowPopupMessage(POPUP::UnlockSooner, std::to_string(BikeUID) + ";0");
        break;
    case GarageRules::Refusal::Gold:
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughGold);
        break;
    case GarageRules::Refusal::Oil:
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughOil);
        break;
    case GarageRules::Refusal::None:
        PacketManager::BikeBuy(BikeUID);
        if (wdgShowCase) {
            wdgShowCase->ShowBike(BikeUID);
            // The bought bike is the current one now: the row that was current shows its
            // select button again.
            for (GUIShowCaseScrollItem* row : wdgShowCase->ScrollItems)
                if (row != this && row->gameObject().activeSelf())
                    row->UpgadteGUI();
        }
        Play("clipBuy");
        break;
    // Unknown, unavailable and already owned bikes get no message, only the redraw below.
    default:
        break;
    }
    // Runs after refusals too, so the row and the panel follow the profile as it is now, not as it
    // was when last drawn.
    UpgadteGUI();
    btnShow_Clicked();
}
