// The pending-change message of an account: "later_set" and "later_add" are
// JSON objects (as text, possibly empty) mapping document keys to
// "type$value" with type "string", "int" or "float"; "later_support" is a
// text for the player. Changes queued before the player fetches them are
// merged: a later set wins, adds of the same numeric type are summed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

struct LaterMessage {
    std::string set, add, support;

    // Throws std::invalid_argument for an unknown type, a value that does not
    // parse as its type, a string value holding '$' or '"', or a sum outside
    // the game's 32-bit integers.
    static void Validate(std::string_view key, std::string_view type, std::string_view value);

    static std::string MergeSet(const std::string& existing, std::string_view key, std::string_view type,
                                std::string_view value);
    static std::string MergeAdd(const std::string& existing, std::string_view key, std::string_view type,
                                std::string_view value);

    bool Empty() const { return set.empty() && add.empty() && support.empty(); }
    // {"later_set":..., "later_add":..., "later_support":...}, and "later_id"
    // (decimal text) when `id` is given: the id the game confirms with.
    std::string ToJson(std::int64_t id = 0) const;
};

} // namespace server
