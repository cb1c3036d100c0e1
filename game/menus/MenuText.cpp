/*
 * Turns a number into grouped decimal text.
 */
#include "game/menus/MenuText.h"

#include <cmath>

namespace MenuText {

std::string N0(double value) {
    const long long n = std::llround(value);
    const bool negative = n < 0;
    // Negated as unsigned, since the smallest long long has no positive counterpart.
    const unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(u);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 this holds at i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative && u != 0 ? "-" + out : out;
}

} // namespace MenuText
