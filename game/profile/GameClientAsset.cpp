/*
 * Cuts a record's text into comma-separated pieces and reads single fields out of them by tag.
 * SplitPairs comes first; its pieces are views, so the text passed to it must outlive the lookups.
 * The typed lookups share Find and fall back to the default only when the tag is absent.
 */
#include "game/profile/GameClientAsset.h"

#include "game/analytics/InvariantText.h"
#include "game/profile/ProfileParseError.h"

#include <optional>

namespace {

// Tags must not be prefixes of one another, or the earlier piece would answer for both. In
// "HB1,LS3" the tag "LS" skips "HB1" and yields "3".
std::optional<std::string_view> Find(std::string_view propName, const GameClientAsset::Pairs& dataPairs) {
    for (std::string_view piece : dataPairs)
        if (piece.starts_with(propName))
            return piece.substr(propName.size());
    return std::nullopt;
}

} // namespace

GameClientAsset::Pairs GameClientAsset::SplitPairs(std::string_view strSerial) {
    Pairs pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = strSerial.find(',', start);
        // For the last piece the count is npos, which takes the rest: "" gives one empty piece,
        // "HB1," gives "HB1" and an empty one.
        pieces.push_back(strSerial.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        start = comma + 1;
    }
}

std::string GameClientAsset::StrFindProperty(std::string_view propName, const std::string& defaultValue,
                                             const Pairs& dataPairs) {
    std::optional<std::string_view> found = Find(propName, dataPairs);
    // Copied, so the result does not depend on the record text.
    return found ? std::string(*found) : defaultValue;
}

int GameClientAsset::IntFindProperty(std::string_view propName, int defaultValue, const Pairs& dataPairs) {
    std::optional<std::string_view> found = Find(propName, dataPairs);
    if (!found)
        return defaultValue;
    std::optional<int> value = InvariantText::ParseInt(*found);
    if (!value)
        throw ProfileParseError("record field " + std::string(propName) + " is not an integer: \"" +
                                std::string(*found) + "\"");
    return *value;
}

float GameClientAsset::FloatFindProperty(std::string_view propName, float defaultValue,
                                         const Pairs& dataPairs) {
    std::optional<std::string_view> found = Find(propName, dataPairs);
    if (!found)
        return defaultValue;
    std::optional<float> value = InvariantText::ParseFloat(*found);
    if (!value)
        throw ProfileParseError("record field " + std::string(propName) + " is not a number: \"" +
                                std::string(*found) + "\"");
    return *value;
}
