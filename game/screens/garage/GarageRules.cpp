/*
 * Answers what the garage screens may show, sell, unlock and upgrade, reading the bike tables, the
 * player's profile and GameManager without changing them. The Can functions test their conditions
 * in a fixed order and return the first reason that applies, or None. Prices and levels are worked
 * out on each call, so an answer holds only for the profile as it was at that moment.
 */
#include "game/screens/garage/GarageRules.h"

#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/profile/GameClient.h"

#include <algorithm>

namespace GarageRules {

namespace {

// Row and Record index without a check, so a uid has to pass this test, or an equal one for the
// table used, before it reaches them.
bool KnownBike(const GameClient& client, int uid) {
    return uid >= 0 && uid < static_cast<int>(CommonDB::Bikes.size()) &&
           uid < static_cast<int>(client.bikes_data.size());
}

const CommonDB::BikeData& Row(int uid) {
    return CommonDB::Bikes[static_cast<std::size_t>(uid)];
}

const ClientBike& Record(const GameClient& client, int uid) {
    return client.bikes_data[static_cast<std::size_t>(uid)];
}

// The level is derived from the trophy count on each call, so a change in trophies affects locks
// and unlock costs at once.
int PlayerLevel(const GameClient& client) {
    return CommonDB::ScoreToLevel(client.trophy.Get());
}

// Needs a valid uid. The result refers into the bike table and is not a copy.
const std::array<int, CommonDB::BikeData::PriceLevels>& Prices(int uid, UpgradeKind kind) {
    const CommonDB::BikeData& row = Row(uid);
    switch (kind) {
    case UpgradeKind::Speed:
        return row.SpeedPrice;
    case UpgradeKind::Torque:
        return row.TorquePrice;
    case UpgradeKind::Control:
        return row.ControlPrice;
    case UpgradeKind::Brake:
        break;
    }
    return row.BrakePrice;
}

} // namespace

int ClampLevel(int level) {
    return std::clamp(level, 0, MaxLevel);
}

int Level(const GameClient& client, int uid, UpgradeKind kind) {
    if (!KnownBike(client, uid))
        return 0;
    const ClientBike& b = Record(client, uid);
    switch (kind) {
    case UpgradeKind::Speed:
        return ClampLevel(b.LvSpeed.Get());
    case UpgradeKind::Torque:
        return ClampLevel(b.LvTorque.Get());
    case UpgradeKind::Control:
        return ClampLevel(b.LvControl.Get());
    case UpgradeKind::Brake:
        break;
    }
    return ClampLevel(b.LvBrake.Get());
}

// With three shown bikes whose No is 0, 2 and 2, the places become bike 0, none, bike 2, and bike
// 1 is appended: four entries for three bikes.
std::vector<std::optional<int>> ShopOrder() {
    const int count = static_cast<int>(CommonDB::Bikes.size());
    std::vector<std::optional<int>> order(static_cast<std::size_t>(count));
    for (int uid = 0; uid < count; ++uid) {
        const CommonDB::BikeData& row = Row(uid);
        // No is used as an index, so values outside the table are kept out here and picked up by
        // the second loop.
        if (row.Show && row.No >= 0 && row.No < count)
            order[static_cast<std::size_t>(row.No)] = uid; // the later bike wins the place
    }
    // An empty place never equals a uid, so the search finds only bikes that already have a place.
    for (int uid = 0; uid < count; ++uid)
        if (Row(uid).Show && std::find(order.begin(), order.end(), uid) == order.end())
            order.emplace_back(uid);
    return order;
}

// Empty places and bikes that are not owned drop out, so an index here is not a shop position.
std::vector<int> GarageOrder(const GameClient& client) {
    std::vector<int> out;
    for (const std::optional<int>& uid : ShopOrder())
        if (uid && KnownBike(client, *uid) && Owned(client, *uid))
            out.push_back(*uid);
    return out;
}

bool Available(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Bikes.size()))
        return false;
    const CommonDB::BikeData& row = Row(uid);
    if (row.ReleaseVer < 0)
        return false;
    // Without a GameManager neither the model nor the version can be checked, and only the range
    // and a negative ReleaseVer rule a bike out.
    if (GameManager::Me) {
        if (!GameManager::Me->IsModelAvailable(CHECK4::Bikes, uid))
            return false;
        if (row.ReleaseVer > 0 && GameManager::Me->Version < row.ReleaseVer)
            return false;
    }
    return true;
}

bool Owned(const GameClient& client, int uid) {
    return KnownBike(client, uid) && Record(client, uid).HasBike.Get() == 1;
}

// The lock ends by itself once the player reaches the level: a bike with UnlockLevel 6 is locked
// at level 5 and free to buy at 6.
bool NeedsUnlock(const GameClient& client, int uid) {
    return KnownBike(client, uid) && Record(client, uid).HasBike.Get() == 0 &&
           PlayerLevel(client) < Row(uid).UnlockLevel;
}

int UnlockCost(const GameClient& client, int uid) {
    if (!KnownBike(client, uid))
        return 0;
    // With UnlockLevel 6, player level 4 and 10 gold per level, the cost is 10 x 2 = 20. Above the
    // unlock level the result turns negative, which CanUnlock refuses.
    return CommonDB::UnlockGoldPerLevel.Get() * (Row(uid).UnlockLevel - PlayerLevel(client));
}

// The lock is tested before the balance, so a player who lacks both the level and the money is
// told about the lock. A balance equal to the price is enough.
Refusal CanBuy(const GameClient& client, int uid) {
    if (!KnownBike(client, uid))
        return Refusal::Unknown;
    if (!Available(uid))
        return Refusal::Unavailable;
    if (Owned(client, uid))
        return Refusal::Owned;
    if (NeedsUnlock(client, uid))
        return Refusal::Locked;
    const CommonDB::BikeData& row = Row(uid);
    if (row.BuyWithGold)
        return client.gold.Get() < row.BuyPrice ? Refusal::Gold : Refusal::None;
    return client.money.Get() < row.BuyPrice ? Refusal::Oil : Refusal::None;
}

Refusal CanUnlock(const GameClient& client, int uid) {
    if (!KnownBike(client, uid))
        return Refusal::Unknown;
    if (!Available(uid))
        return Refusal::Unavailable;
    // A bought bike also ends here, because NeedsUnlock requires HasBike 0.
    if (!NeedsUnlock(client, uid))
        return Refusal::NotLocked;
    const int cost = UnlockCost(client, uid);
    if (cost <= 0)
        return Refusal::NoCost; // would credit gold
    return client.gold.Get() < cost ? Refusal::Gold : Refusal::None;
}

int UpgradePrice(const GameClient& client, int uid, UpgradeKind kind) {
    if (!KnownBike(client, uid))
        return 0;
    const int level = Level(client, uid, kind);
    // The price of a level is stored under the level it leads to: from level 2 entry 3 is read,
    // and from level 4 entry 5. Entry 0 is not read here.
    return level >= MaxLevel ? 0 : Prices(uid, kind)[static_cast<std::size_t>(level + 1)];
}

Refusal CanUpgrade(const GameClient& client, int uid, UpgradeKind kind) {
    if (!KnownBike(client, uid))
        return Refusal::Unknown;
    // Locked here means only that the bike is not bought, whatever the player's level is.
    if (!Owned(client, uid))
        return Refusal::Locked;
    const ClientBike& b = Record(client, uid);
    const int stored = kind == UpgradeKind::Speed     ? b.LvSpeed.Get()
                       : kind == UpgradeKind::Torque  ? b.LvTorque.Get()
                       : kind == UpgradeKind::Control ? b.LvControl.Get()
                                                      : b.LvBrake.Get();
    // This has to come before the price: at the maximum UpgradePrice returns 0, which an empty
    // balance would cover.
    if (stored >= MaxLevel)
        return Refusal::MaxLevel;
    const int price = UpgradePrice(client, uid, kind);
    if (Row(uid).BuyWithGold)
        return client.gold.Get() < price ? Refusal::Gold : Refusal::None;
    return client.money.Get() < price ? Refusal::Oil : Refusal::None;
}

float StatValue(int uid, UpgradeKind kind, int level) {
    // The values come from GameManager's IGDB, not from CommonDB, so the uid is checked against
    // that table's own size. Outside it, or without a GameManager, the stat is 0.
    if (!GameManager::Me || uid < 0 || uid >= static_cast<int>(GameManager::Me->IGDB.Bikes.size()))
        return 0.0f;
    const BikeUpgrade& u = GameManager::Me->IGDB.Bikes[static_cast<std::size_t>(uid)]
                               .Upgrades[static_cast<std::size_t>(ClampLevel(level))];
    switch (kind) {
    case UpgradeKind::Speed:
        return u.MaxSpeed;
    case UpgradeKind::Torque:
        return u.MaxMotorTorque;
    case UpgradeKind::Control:
        return u.Ply_MaxSteeringAngle;
    case UpgradeKind::Brake:
        break;
    }
    return u.BrakeTorque;
}

// Callers divide by this, so they test for a value above 0 first.
float StatMax(UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        return CommonDB::MaxSpeedOfAll;
    case UpgradeKind::Torque:
        return CommonDB::MaxTorqueOfAll;
    case UpgradeKind::Control:
        return CommonDB::MaxControlOfAll;
    case UpgradeKind::Brake:
        break;
    }
    return CommonDB::MaxBrakeOfAll;
}

} // namespace GarageRules
