#include "game/ride/RaceDisplayFeed.h"

#include "game/menus/GUIManager.h"

#include <cmath>
#include <cstdio>
#include <string>

std::string RaceDisplayFeed::FormatN0(double value) {
    // Round half away from zero, as number formatting does.
    long long n = std::llround(value);
    bool negative = n < 0;
    unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(u);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0)
            out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++count;
    }
    if (negative && u != 0)
        out.insert(out.begin(), '-');
    return out;
}

void RaceDisplayFeed::TimeToMsec(float t, int& mm, int& ss, int& ms) { GUIManager::TimeToMsec(t, mm, ss, ms); }
