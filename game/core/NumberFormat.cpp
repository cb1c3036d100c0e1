/*
 * Turns numbers and race times into display text without consulting the locale. The decimal
 * formatters round to an integer first, then build the text from its unsigned magnitude, so the
 * sign is decided after rounding. Placeholder filling and time splitting are independent of them,
 * and no state is kept between calls.
 */
#include "game/core/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace NumberFormat {

std::string N0(double value) {
    const long long n = std::llround(value);
    const bool negative = n < 0;
    // Negating in unsigned arithmetic stays defined even for the lowest long long, which has no
    // positive counterpart.
    const unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(u);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one at i = 1
        // and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative && u != 0 ? "-" + out : out;
}

namespace {

// Tenths rounded half away from zero; NaN counts as 0 and values past the range are clamped.
long long Tenths(double value) {
    if (value != value)
        return 0;
    // The bounds keep llround within long long, infinities included. NaN has to be gone by now, as
    // clamp would pass it through.
    const double t = std::clamp(value * 10.0, -9.0e17, 9.0e17);
    return std::llround(t);
}

std::string Grouped(unsigned long long u) {
    const std::string digits = std::to_string(u);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Works on whole tenths: -1234.56 becomes -12346, giving "-1,234.6" grouped. -0.04 rounds to 0 and
// prints "0.0" with no minus.
std::string OneDecimal(double value, bool grouped) {
    const long long t = Tenths(value);
    const bool negative = t < 0;
    const unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(t) : static_cast<unsigned long long>(t);
    const unsigned long long whole = u / 10;
    const std::string text =
        (grouped ? Grouped(whole) : std::to_string(whole)) + "." + std::to_string(u % 10);
    return negative ? "-" + text : text;
}

} // namespace

std::string N1(double value) {
    return OneDecimal(value, true);
}

std::string F1(double value) {
    return OneDecimal(value, false);
}

std::string Substitute(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            // Allows one to three characters between the braces, so stoul below cannot overflow.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                const std::string inner = format.substr(i + 1, close - i - 1);
                if (inner.find_first_not_of("0123456789") == std::string::npos) {
                    const std::size_t k = std::stoul(inner);
                    if (k < values.size()) {
                        out += values[k];
                        // Resumes after the brace, so braces inside an inserted value are not
                        // expanded again.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

namespace {

// t x 100 truncated toward zero; a value past the int range is clamped and NaN counts as 0 (race
// clocks are never near either, but the conversion must not be undefined).
int Hundredths(float t) {
    const float c = t * 100.0f;
    if (c != c)
        return 0;
    // INT_MAX has no exact float form, so the test uses 2^31, the first value that would not fit.
    if (c >= 2147483648.0f)
        return INT_MAX;
    if (c <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(c);
}

} // namespace

// 83.456 s gives 8345 hundredths, hence 1, 23 and 45. Minutes do not roll into hours, and a
// negative time makes each nonzero part negative.
void TimeToMsec(float t, int& mm, int& ss, int& ms) {
    const int c = Hundredths(t);
    mm = c / 6000;
    ss = (c % 6000) / 100;
    ms = c % 100;
}

} // namespace NumberFormat
