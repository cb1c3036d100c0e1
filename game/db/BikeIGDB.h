// The upgrade table of one bike: its tuning at upgrade levels 0 to 5.
#pragma once

#include "game/db/BikeUpgrade.h"

#include <array>
#include <string>

class BikeIGDB {
public:
    static constexpr int LevelCount = 6;

    std::string BikeName;                         // left empty by the database reader
    std::array<BikeUpgrade, LevelCount> Upgrades; // indexed by upgrade level
};
