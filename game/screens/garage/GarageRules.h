// What the shop, the garage and the upgrade tab decide from the database and the profile, as
// plain functions: the list order, whether a bike may be bought, unlocked or upgraded now, and
// what it costs. Every button of these screens asks here at the moment it is pressed.
#pragma once

#include <optional>
#include <vector>

class GameClient;

namespace GarageRules {

constexpr int MaxLevel = 5; // upgrade levels run from 0 to 5

enum class UpgradeKind { Speed = 0, Torque = 1, Control = 2, Brake = 3 };

// A stored upgrade level read for display and prices: a server's deferred change can write any
// number, so it is clamped to 0..5 (the record keeps what it holds).
int ClampLevel(int level);
// The bike's level of `kind` in the profile, clamped; 0 for a bike outside the records.
int Level(const GameClient& client, int uid, UpgradeKind kind);

// The shop's rows by list position: for each position p (0 .. bikes - 1) the shown bike whose
// `No` is p (the last such bike in table order), or none. Bikes that are shown but own no
// position (a duplicate or out-of-range `No`) are appended after the positions, so none of
// them becomes unreachable.
std::vector<std::optional<int>> ShopOrder();
// The garage's rows: the bought, shown bikes in the shop's order, compact.
std::vector<int> GarageOrder(const GameClient& client);

// The build has the bike's model, and neither a newer app version nor a later release is
// needed.
bool Available(int uid);
bool Owned(const GameClient& client, int uid); // HasBike 1 (bought)
// Locked (HasBike 0) and the player's level below the bike's unlock level.
bool NeedsUnlock(const GameClient& client, int uid);
// Gold to unlock `uid` early now (UnlockGoldPerLevel x the missing levels); <= 0 when no level
// is missing.
int UnlockCost(const GameClient& client, int uid);

enum class Refusal { None, Unknown, Unavailable, Owned, Locked, NotLocked, NoCost, MaxLevel, Gold, Oil };
// Why `uid` cannot be bought now (Locked: it must be unlocked first; Gold / Oil: too little).
Refusal CanBuy(const GameClient& client, int uid);
Refusal CanUnlock(const GameClient& client, int uid);
// The price of the next level of `kind` on `uid` (0 at the maximum).
int UpgradePrice(const GameClient& client, int uid, UpgradeKind kind);
Refusal CanUpgrade(const GameClient& client, int uid, UpgradeKind kind);

// The stat a container or a row shows: `kind`'s value at `level` (clamped) on `uid`, and the
// full scale of its bar.
float StatValue(int uid, UpgradeKind kind, int level);
float StatMax(UpgradeKind kind);

} // namespace GarageRules
