/*
 * Hands each call unchanged to NumberFormat, so rounding, separators and substitution are decided
 * there.
 */
#include "game/menus/MenuText.h"

#include "game/core/NumberFormat.h"

namespace MenuText {

std::string N0(double value) {
    return NumberFormat::N0(value);
}

std::string N1(double value) {
    return NumberFormat::N1(value);
}

// Unlike N1 it does not group thousands: 1234.5 gives "1234.5", not "1,234.5".
std::string F1(double value) {
    return NumberFormat::F1(value);
}

std::string Format(const std::string& format, const std::vector<std::string>& values) {
    return NumberFormat::Substitute(format, values);
}

} // namespace MenuText
