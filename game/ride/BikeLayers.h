// Layers of the bikes' objects (0..31; the track uses 8..11). The race puts computer
// bikes on the bots' layer and their wheels on the wheels' layer; the player's bike keeps
// the bike layer. The avoidance rays look for bodies on the first two.
#pragma once

#include <cstdint>

namespace BikeLayers {
inline constexpr int Bike = 12;   // the sample bike and the player's bike
inline constexpr int Bots = 13;   // computer bikes
inline constexpr int Wheels = 14; // computer bikes' wheel objects
inline constexpr std::uint32_t BikesMask = (1u << Bike) | (1u << Bots);
} // namespace BikeLayers
