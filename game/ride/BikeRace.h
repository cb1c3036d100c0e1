// What a bike needs to know of the race around it: the player and opponent bikes, lap count,
// race clock and order; the game mode; the per-bike upgrade tables. Gathered here so that Bike,
// BikeController and CheckPoint read them in one way, and so that a bike also runs with no
// mission (tools, tests): then no bike is person-driven, the lap count is 1 and the clock 0.
//
// The race and the game manager sit above the ride, so they tell it through hooks: the mission
// manager installs its race (Current), the game manager its upgrade tables (GameTables).
#pragma once

#include "game/db/BikeIGDB.h"
#include "game/db/BikesIGDB.h"

#include <functional>

class Bike;
enum class Game_MODE;

namespace BikeRace {

// The race as the bikes read it. Each answer is the "no mission" one while no race runs.
class Race {
public:
    virtual bool HasMission() const = 0;
    virtual const Bike* PlayerBike() const = 0;
    virtual const Bike* OpponentBike() const = 0;
    virtual int MissionUID() const = 0;
    virtual bool IsOnline() const = 0;
    virtual int LapCount() const = 0;
    virtual float TotTime() const = 0;
    virtual int MyPosition(const Bike* bike) const = 0;
    // A checkpoint completed a lap of `bike`: the race's lap bookkeeping and its messages.
    virtual void LapCompleted(Bike& bike) = 0;

protected:
    ~Race() = default;
};

// Installed by the mission manager (game/mission); none before the first one is made.
inline Race* Current = nullptr;
// The game manager's upgrade tables while one exists, else nullptr (installed by game/flow).
inline std::function<const BikesIGDB*()> GameTables;

bool HasMission();
bool IsPlayerBike(const Bike* bike);
bool IsOpponentBike(const Bike* bike);
const Bike* PlayerBike();
int MissionUID();
bool IsOnline();
int LapCount();
float TotTime();
// 1-based race position, 0 when not in the order (or no mission).
int MyPosition(const Bike* bike);
// Passes a completed lap on to the race, when there is one.
void LapCompleted(Bike& bike);
Game_MODE GameMode();
// The upgrade table of bike type `uid`: the game manager's, or without one the loaded
// database's section for that bike (built once and kept). Out of range is an error.
const BikeIGDB& BikeTables(int uid);

} // namespace BikeRace
