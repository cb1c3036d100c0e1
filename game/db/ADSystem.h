// The ad networks the game database can name, with their document spellings.
#pragma once

#include <optional>
#include <string_view>

enum class ADSystem {
    None = 0,
    Mediation = 1, // served by the ad-mediation SDK; the only one with an implementation
    Tapligh = 2,
    Deema = 3,
    Rayka = 4,
    AdMob = 5,
    HouseAds = 6,
    ChartBoost = 7,
    ADColony = 8,
};

// The value whose name is exactly `name` (letter case included, no trimming), if any.
std::optional<ADSystem> ADSystemFromName(std::string_view name);
// The document spelling of a value ("None" for values outside the enumeration).
std::string_view ADSystemName(ADSystem system);
