#include "game/ride/RaceDisplayFeed.h"

#include "game/core/NumberFormat.h"

#include <string>

std::string RaceDisplayFeed::FormatN0(double value) {
    return NumberFormat::N0(value);
}

void RaceDisplayFeed::TimeToMsec(float t, int& mm, int& ss, int& ms) {
    NumberFormat::TimeToMsec(t, mm, ss, ms);
}
