// Number and race-time texts in the invariant culture, shared by the ride's display feed and the
// menus (MenuText::N0 and GUIManager::TimeToMsec read these).
#pragma once

#include <string>

namespace NumberFormat {

// "{0:N0}": rounded half away from zero, thousands separated by ",", no decimals.
std::string N0(double value);

// Minutes, seconds and hundredths of `t` seconds (hundredths truncated toward zero; NaN is 0 and
// a value past the int range is clamped).
void TimeToMsec(float t, int& mm, int& ss, int& ms);

} // namespace NumberFormat
