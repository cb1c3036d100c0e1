/*
 * Turns numbers and JSON values into text and back with to_chars and from_chars, which ignore the
 * process locale. The number parsers share one path: trim, drop a leading plus, convert, then
 * insist that the whole text was used up. Failure is an empty optional rather than an exception,
 * and no state is kept between calls.
 */
#include "game/analytics/InvariantText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Drops one leading "+": from_chars takes only "-".
bool StripPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus gone, "+-5" would reach from_chars as "-5" and be accepted, so the pair of
        // signs is refused here.
        if (!text.empty() && text.front() == '-')
            return false;
    }
    // A lone "+" is empty by now and fails like an empty text.
    return !text.empty();
}

} // namespace

std::string_view InvariantText::Trim(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(spaces);
    // For "  7 " first and last are both 2, giving length 1. The result is a view into the
    // caller's characters and must not outlive them.
    return text.substr(first, last - first + 1);
}

std::string InvariantText::FloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    // to_chars writes no terminator, so result.ptr marks the end; 64 bytes exceed the longest
    // shortest-form float or double.
    return std::string(buffer, result.ptr);
}

std::string InvariantText::DoubleText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return std::string(buffer, result.ptr);
}

double InvariantText::FloatAsDouble(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    std::string text = FloatText(value);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::string InvariantText::ValueText(const nlohmann::ordered_json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // This test has to precede the integer one, which is also true for unsigned values: a number
    // above the long long range would come out negative there.
    if (value.is_number_unsigned())
        return std::to_string(value.get<unsigned long long>());
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number_float())
        return DoubleText(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? "True" : "False";
    if (value.is_null())
        return {};
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<long long> InvariantText::ParseLong(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text))
        return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12.5" yields 12 with ptr at the
    // point; comparing ptr with the end refuses it.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> InvariantText::ParseInt(std::string_view text) {
    std::optional<long long> value = ParseLong(text);
    // 3000000000 parses as a long long but fails here instead of wrapping.
    if (!value || !std::in_range<int>(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> InvariantText::ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text))
        return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the extra finiteness check.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> InvariantText::ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text))
        return std::nullopt;
    float value = 0;
    // Converting straight to float makes "1e39" out of range here, though ParseDouble takes it.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> InvariantText::ParseBool(std::string_view text) {
    text = Trim(text);
    auto is = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        // Only the text is lowered, so `word` must be lower case. The unsigned char cast matters
        // because tolower is undefined for negative char values.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
                return false;
        return true;
    };
    if (is("true"))
        return true;
    if (is("false"))
        return false;
    return std::nullopt;
}
