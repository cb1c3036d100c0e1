// Number and race-time texts in the invariant culture, shared by the ride's display feed and the
// menus (MenuText::N0 and GUIManager::TimeToMsec read these).
#pragma once

#include <string>
#include <vector>

namespace NumberFormat {

// "{0:N0}": rounded half away from zero, thousands separated by ",", no decimals.
std::string N0(double value);
// "{0:N1}": one decimal, rounded half away from zero, thousands separated by ",".
std::string N1(double value);
// "{0:F1}": one decimal, rounded half away from zero, no separators.
std::string F1(double value);
// `format` with every "{i}" (for i below values.size()) replaced by values[i], copied literally:
// downloaded texts are formats too, so a stray or unknown brace stays as written.
std::string Substitute(const std::string& format, const std::vector<std::string>& values);

// Minutes, seconds and hundredths of `t` seconds (hundredths truncated toward zero; NaN is 0 and
// a value past the int range is clamped).
void TimeToMsec(float t, int& mm, int& ss, int& ms);

} // namespace NumberFormat
