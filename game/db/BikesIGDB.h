// The per-bike upgrade tables of the game, indexed by bike UID. Built with a
// fixed count of fresh (built-in) tables; the game manager fills them from
// the database's per-bike sections when it finalises the profile.
#pragma once

#include "game/db/BikeIGDB.h"

#include <vector>

class BikesIGDB {
public:
    explicit BikesIGDB(int count = 0);

    std::vector<BikeIGDB> Bikes;
};
