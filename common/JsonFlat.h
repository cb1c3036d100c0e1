// Flat JSON objects: one level of keys whose values are strings, numbers,
// booleans or null. The profile document and most server bodies have this
// shape; the limits keep a hostile body from costing much.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FlatJsonLimits {
    std::size_t maxBytes = 64 * 1024;       // whole text, in bytes
    std::size_t maxKeys = 256;              // keys of the object
    std::size_t maxKeyLength = 64;          // bytes of one key
    std::size_t maxValueLength = 16 * 1024; // bytes of one string value
};

// Parses `text` as one flat JSON object, keeping the key order. Throws
// JsonError on malformed JSON, a value that is not an object, a nested object
// or array, a repeated key, or any limit exceeded.
nlohmann::ordered_json ParseFlatObject(std::string_view text, const FlatJsonLimits& limits = {});

using FlatStringMap = std::map<std::string, std::string, std::less<>>;

// Every value of a flat object as text: strings as they are, numbers in the
// invariant form ("12", "-3", "0.5", "1e+20"), booleans "true"/"false", null
// "null". Throws JsonError when `object` is not a flat object.
FlatStringMap ToFlatStringMap(const nlohmann::ordered_json& object);

} // namespace common
