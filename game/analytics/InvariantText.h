// Number and value texts in the invariant culture ("." as decimal point, no
// grouping), shared by the tag store and the profile document.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

class InvariantText {
public:
    // The shortest text that reads back to the same float, in the general
    // format: 12.5 → "12.5", 1 → "1", 0.8f → "0.8", 1e7 → "1e+07".
    static std::string FloatText(float value);
    // The same for a double.
    static std::string DoubleText(double value);
    // The double that FloatText(value) denotes, so that JSON written from it
    // shows 0.8 rather than 0.800000011920929.
    static double FloatAsDouble(float value);

    // A JSON value as text: a text as it is, integers as decimal digits, floats
    // as DoubleText, booleans "True"/"False", null as the empty text, anything
    // else as its JSON text.
    static std::string ValueText(const nlohmann::ordered_json& value);

    // Whole-text parses; spaces around the number and one leading "+" or "-"
    // are accepted, anything else (empty text, "12.5" for an integer, "1,5",
    // "0x10", out of range, not finite) gives nothing.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<long long> ParseLong(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // "true" or "false" in any case, with spaces around.
    static std::optional<bool> ParseBool(std::string_view text);

    static std::string_view Trim(std::string_view text);
};
