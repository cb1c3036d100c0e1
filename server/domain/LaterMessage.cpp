/*
 * Builds and merges the changes that wait for a player, kept as JSON text that maps a key to
 * "type$value". Both merges validate the new value first, then parse the stored text, change one
 * key and return the whole object as new text. They store nothing themselves, so when one throws,
 * the caller's existing text is unchanged.
 */
#include "server/domain/LaterMessage.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Empty text means nothing is pending yet and gives an empty object. Malformed JSON throws the
// parser's own exception, other JSON that is not an object std::invalid_argument.
Json Load(const std::string& text) {
    if (text.empty())
        return Json::object();
    Json j = Json::parse(text);
    if (!j.is_object())
        throw std::invalid_argument("stored pending changes are not an object");
    return j;
}

// The whole text must be consumed: "12x" stops at the x and fails, and from_chars also refuses a
// leading plus sign or space.
bool ParseInt(std::string_view s, long long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// from_chars accepts "inf" and "nan", hence the extra check for a finite result.
bool ParseFloat(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// Without a precision to_chars writes the shortest text that reads back as the same double, which
// fits well within the buffer.
std::string FloatText(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace

void LaterMessage::Validate(std::string_view key, std::string_view type, std::string_view value) {
    if (key.empty() || key.size() > 64)
        throw std::invalid_argument("key must have 1 to 64 characters");
    if (type == "string") {
        // '$' is the separator between type and value in the stored text.
        if (value.find('$') != std::string_view::npos || value.find('"') != std::string_view::npos)
            throw std::invalid_argument("a string value cannot hold '$' or '\"'");
        return;
    }
    if (type == "int") {
        long long n = 0;
        if (!ParseInt(value, n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw std::invalid_argument("not a 32-bit integer: " + std::string(value));
        return;
    }
    if (type == "float") {
        double d = 0;
        if (!ParseFloat(value, d))
            throw std::invalid_argument("not a number: " + std::string(value));
        return;
    }
    throw std::invalid_argument("type must be string, int or float, not " + std::string(type));
}

std::string LaterMessage::MergeSet(const std::string& existing, std::string_view key, std::string_view type,
                                   std::string_view value) {
    Validate(key, type, value);
    Json j = Load(existing);
    j[std::string(key)] = std::string(type) + "$" + std::string(value);
    return j.dump();
}

// Sums only when the key already holds a value of the same numeric type: "int$5" plus int 7
// becomes "int$12". In the other cases, a new key, a different type or a string, the new value
// replaces what was there.
std::string LaterMessage::MergeAdd(const std::string& existing, std::string_view key, std::string_view type,
                                   std::string_view value) {
    Validate(key, type, value);
    Json j = Load(existing);
    std::string merged = std::string(type) + "$" + std::string(value);
    const std::string k(key);
    if (j.contains(k) && j[k].is_string()) {
        const std::string old = j[k].get<std::string>();
        const auto dollar = old.find('$');
        if (dollar != std::string::npos && old.substr(0, dollar) == type) {
            const std::string_view oldValue = std::string_view(old).substr(dollar + 1);
            if (type == "int") {
                long long a = 0, b = 0;
                ParseInt(oldValue, a);
                ParseInt(value, b);
                // Added in 64 bits so that a sum beyond 32 bits can be seen and refused:
                // 2147483647 plus 1 gives 2147483648 and throws.
                const long long sum = a + b;
                if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
                    throw std::invalid_argument("the pending sum leaves the 32-bit range");
                merged = "int$" + std::to_string(sum);
            } else if (type == "float") {
                double a = 0, b = 0;
                ParseFloat(oldValue, a);
                ParseFloat(value, b);
                merged = "float$" + FloatText(a + b);
            }
        }
    }
    j[k] = merged;
    return j.dump();
}

std::string LaterMessage::ToJson(std::int64_t id) const {
    Json j = Json::object();
    // The pending objects go out as JSON strings holding JSON text, not as nested objects; an
    // empty one is sent as "".
    j["later_set"] = set;
    j["later_add"] = add;
    j["later_support"] = support;
    if (id > 0)
        j["later_id"] = std::to_string(id);
    return j.dump();
}

} // namespace server
