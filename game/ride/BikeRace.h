// What a bike needs to know of the race around it: the mission manager's player and
// opponent bikes, lap count, race clock and order; the game mode; the per-bike upgrade
// tables. Gathered here so that Bike and BikeController read them in one way, and so
// that a bike also runs with no mission (tools, tests): then no bike is person-driven,
// the lap count is 1 and the clock 0.
#pragma once

#include "game/db/BikeIGDB.h"

class Bike;
enum class Game_MODE;

namespace BikeRace {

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
Game_MODE GameMode();
// The upgrade table of bike type `uid`: the game manager's, or without one the loaded
// database's section for that bike (built once and kept). Out of range is an error.
const BikeIGDB& BikeTables(int uid);

} // namespace BikeRace
