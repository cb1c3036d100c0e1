/*
 * Answers the ride code's questions about the current race, so that it need not touch the mission
 * or game manager itself. Without a mission the queries return neutral values, which lets a bike
 * run alone. Upgrade tables come from the game manager when there is one, otherwise from a local
 * cache.
 */
#include "game/ride/BikeRace.h"

#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/mission/MissionManager.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace BikeRace {

bool HasMission() {
    return MissionManager::Me != nullptr;
}

const Bike* PlayerBike() {
    return MissionManager::Me ? MissionManager::Me->PlayerBike : nullptr;
}

// The null test matters: a null bike would otherwise match a mission whose PlayerBike is still
// null.
bool IsPlayerBike(const Bike* bike) {
    return bike && MissionManager::Me && MissionManager::Me->PlayerBike == bike;
}

bool IsOpponentBike(const Bike* bike) {
    return bike && MissionManager::Me && MissionManager::Me->OpponentBike == bike;
}

int MissionUID() {
    return MissionManager::Me ? MissionManager::Me->MissionUID : 0;
}

bool IsOnline() {
    return MissionManager::Me && MissionManager::Me->MissionKind == MissionManager::Mission_KIND::Online;
}

int LapCount() {
    return MissionManager::Me ? MissionManager::Me->LapCount : 1;
}

float TotTime() {
    return MissionManager::Me ? MissionManager::Me->TotTime : 0.0f;
}

int MyPosition(const Bike* bike) {
    return MissionManager::Me ? MissionManager::Me->MyPosition(bike) : 0;
}

Game_MODE GameMode() {
    return GameManager::GameMode;
}

const BikeIGDB& BikeTables(int uid) {
    if (GameManager::Me) {
        auto& bikes = GameManager::Me->IGDB.Bikes;
        // The negative check must precede the cast, which would turn -1 into a huge index.
        if (uid < 0 || uid >= static_cast<int>(bikes.size()))
            throw std::out_of_range("bike UID " + std::to_string(uid) + " has no upgrade table");
        return bikes[static_cast<std::size_t>(uid)];
    }
    const auto& names = CommonDB::BikeSectionNames();
    if (uid < 0 || uid >= static_cast<int>(names.size()))
        throw std::out_of_range("bike UID " + std::to_string(uid) + " has no upgrade table");
    // Built on first use from the database document loaded at that time.
    static std::array<std::unique_ptr<BikeIGDB>, 13> cache;
    static std::string cachedFrom;
    // A changed document empties the whole cache, so references returned earlier must not be kept
    // across a database change.
    if (cachedFrom != CommonDB::DatabaseInfo) {
        for (auto& c : cache)
            c.reset();
        cachedFrom = CommonDB::DatabaseInfo;
    }
    auto& slot = cache[static_cast<std::size_t>(uid)];
    if (!slot) {
        slot = std::make_unique<BikeIGDB>();
        std::string error;
        // The fallback stays in the slot, so a broken section is not parsed again until the
        // document changes.
        if (!CommonDB::TryFindBikeIGDB(names[static_cast<std::size_t>(uid)], *slot, error))
            *slot = BikeIGDB{}; // built-in values, as the game manager does for a broken section
    }
    return *slot;
}

} // namespace BikeRace
