/*
 * Passes each race question on to the installed race, or gives a fixed neutral answer while
 * Current is null, so callers need no check of their own. GameMode and BikeTables bypass the race:
 * one reads the global game state, the other prefers the game manager's tables and otherwise
 * builds them on demand from the loaded database.
 */
#include "game/ride/BikeRace.h"

#include "game/db/CommonDB.h"
#include "game/state/GameState.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace BikeRace {

bool HasMission() {
    return Current && Current->HasMission();
}

const Bike* PlayerBike() {
    return Current ? Current->PlayerBike() : nullptr;
}

bool IsPlayerBike(const Bike* bike) {
    // Without the test of bike, a null pointer would match a race whose player bike is null.
    return bike && Current && Current->PlayerBike() == bike;
}

bool IsOpponentBike(const Bike* bike) {
    return bike && Current && Current->OpponentBike() == bike;
}

int MissionUID() {
    return Current ? Current->MissionUID() : 0;
}

bool IsOnline() {
    return Current && Current->IsOnline();
}

int LapCount() {
    return Current ? Current->LapCount() : 1;
}

float TotTime() {
    return Current ? Current->TotTime() : 0.0f;
}

int MyPosition(const Bike* bike) {
    return Current ? Current->MyPosition(bike) : 0;
}

void LapCompleted(Bike& bike) {
    if (Current)
        Current->LapCompleted(bike);
}

Game_MODE GameMode() {
    return GameState::GameMode;
}

const BikeIGDB& BikeTables(int uid) {
    // Calling an empty std::function throws, hence the test first; a null result also falls
    // through to the database.
    if (const BikesIGDB* tables = GameTables ? GameTables() : nullptr) {
        const auto& bikes = tables->Bikes;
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
    // A changed DatabaseInfo frees every cached table, so references returned earlier from this
    // cache must not be kept across it.
    if (cachedFrom != CommonDB::DatabaseInfo) {
        for (auto& c : cache)
            c.reset();
        cachedFrom = CommonDB::DatabaseInfo;
    }
    auto& slot = cache[static_cast<std::size_t>(uid)];
    if (!slot) {
        slot = std::make_unique<BikeIGDB>();
        std::string error;
        // The defaults stay cached, so a failed section is not tried again until DatabaseInfo
        // changes.
        if (!CommonDB::TryFindBikeIGDB(names[static_cast<std::size_t>(uid)], *slot, error))
            *slot = BikeIGDB{}; // built-in values, as the game manager does for a broken section
    }
    return *slot;
}

} // namespace BikeRace
