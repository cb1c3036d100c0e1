/*
 * Turns race values into HUD text, leaving number and time formatting to NumberFormat and choosing
 * the gear label itself.
 */
#include "game/ride/RaceDisplayFeed.h"

#include "game/core/NumberFormat.h"

#include <algorithm>
#include <string>

std::string RaceDisplayFeed::FormatN0(double value) {
    return NumberFormat::N0(value);
}

std::string RaceDisplayFeed::GearLabel(float speedKMH, float shownKMH, int gearNo, int gearCount,
                                       bool waiting) {
    if (waiting)
        return "N";
    if (speedKMH < -1.0f && shownKMH < -1.0f)
        return "R";
    // A shown speed of 12 with a real speed of 0 gives "N". The inner max keeps clamp's bounds in
    // order when gearCount is 0.
    if (shownKMH > 10.0f && speedKMH > 0.0f)
        return std::to_string(std::clamp(gearNo, 1, std::max(gearCount, 1)));
    return "N";
}

void RaceDisplayFeed::TimeToMsec(float t, int& mm, int& ss, int& ms) {
    NumberFormat::TimeToMsec(t, mm, ss, ms);
}
