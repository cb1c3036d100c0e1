// Number texts shown to the player, in the invariant culture.
#pragma once

#include <string>
#include <vector>

namespace MenuText {

// "{0:N0}": rounded half away from zero, thousands separated by ",", no decimals.
std::string N0(double value);
// "{0:N1}" and "{0:F1}": one decimal, half away from zero; N1 with thousands separators.
std::string N1(double value);
std::string F1(double value);
// `format` with "{0}", "{1}", ... replaced by `values`, literally (no other brace is special).
std::string Format(const std::string& format, const std::vector<std::string>& values);

} // namespace MenuText
