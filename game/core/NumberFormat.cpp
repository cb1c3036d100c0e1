#include "game/core/NumberFormat.h"

#include <climits>
#include <cmath>

namespace NumberFormat {

std::string N0(double value) {
    const long long n = std::llround(value);
    const bool negative = n < 0;
    const unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(u);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative && u != 0 ? "-" + out : out;
}

namespace {

// t x 100 truncated toward zero; a value past the int range is clamped and NaN counts as 0 (race
// clocks are never near either, but the conversion must not be undefined).
int Hundredths(float t) {
    const float c = t * 100.0f;
    if (c != c)
        return 0;
    if (c >= 2147483648.0f)
        return INT_MAX;
    if (c <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(c);
}

} // namespace

void TimeToMsec(float t, int& mm, int& ss, int& ms) {
    const int c = Hundredths(t);
    mm = c / 6000;
    ss = (c % 6000) / 100;
    ms = c % 100;
}

} // namespace NumberFormat
