// Number texts shown to the player, in the invariant culture.
#pragma once

#include <string>

namespace MenuText {

// "{0:N0}": rounded half away from zero, thousands separated by ",", no decimals.
std::string N0(double value);

} // namespace MenuText
