/*
 * Checks the text of a house-ads manifest and turns it into a list of HouseAdEntry values.
 * ParseHouseAdManifest bounds the size, parses the JSON, then takes the rows in order, asking the
 * small helpers above it about names, links and seconds. The first broken rule throws
 * std::invalid_argument, so a caller gets the whole list or none of it. No state is kept between
 * calls.
 */
#include "common/HouseAdManifest.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace common {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The match is case-sensitive: "a.png" passes, "a.PNG" does not.
bool KnownCreative(std::string_view name) {
    for (const char* ext : {".png", ".jpg", ".webm", ".mp4"})
        if (EndsWith(name, ext))
            return true;
    return false;
}

// "https://" and a host, printable ASCII without spaces or quotes, at most 512 characters.
bool SafeLink(std::string_view link) {
    if (link.size() > 512 || link.rfind("https://", 0) != 0 || link.size() <= 8)
        return false;
    for (char c : link) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>')
            return false;
    }
    return true;
}

int WholeSeconds(const nlohmann::json& value, const std::string& what) {
    // 5.0 is stored as a floating-point number and is refused here, as is the string "5".
    if (!value.is_number_integer())
        throw std::invalid_argument(what + " must be a whole number of seconds");
    // An unsigned value too large for int64 turns negative, so 18446744073709551615 becomes -1 and
    // fails the range check below.
    const auto n = value.get<std::int64_t>();
    if (n < 0 || n > HouseAdMaxLength)
        throw std::invalid_argument(what + " must be 0 to " + std::to_string(HouseAdMaxLength));
    return static_cast<int>(n);
}

// Letters, digits, ".", "_" and "-", 1 to 128 characters, not starting with ".".
bool PlainFileName(std::string_view name) {
    // With "/" and "\" outside the allowed set and no leading dot, neither a path nor ".." can
    // pass.
    if (name.empty() || name.size() > 128 || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::vector<HouseAdEntry> ParseHouseAdManifest(std::string_view text) {
    if (text.size() > HouseAdMaxManifestBytes)
        throw std::invalid_argument("the manifest is larger than 64 KiB");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(std::string("the manifest is not JSON: ") + e.what());
    }
    // The order matters: indexing a non-object by key throws the library's own exception, and
    // indexing a missing key would insert a null.
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array())
        throw std::invalid_argument("the manifest must be an object with an \"ads\" array");
    const auto& list = doc["ads"];
    if (list.size() > HouseAdMaxAds)
        throw std::invalid_argument("the manifest has more than " + std::to_string(HouseAdMaxAds) + " ads");
    std::vector<HouseAdEntry> ads;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& row = list[i];
        const std::string where = "ad " + std::to_string(i + 1);
        if (!row.is_object())
            throw std::invalid_argument(where + " is not an object");
        // A misspelled optional member, such as "closeafter", is thus an error instead of silently
        // leaving the default.
        for (const auto& [key, value] : row.items()) {
            if (key != "id" && key != "slot" && key != "creative" && key != "length" &&
                key != "close_after" && key != "link")
                throw std::invalid_argument(where + ": unknown member \"" + key + "\"");
            (void)value;
        }
        auto text = [&](const char* key) -> std::string {
            // row is const, and indexing a const object needs the key to exist, so contains must
            // come first.
            if (!row.contains(key) || !row[key].is_string())
                throw std::invalid_argument(where + ": \"" + key + "\" must be a string");
            return row[key].get<std::string>();
        };
        HouseAdEntry ad;
        ad.id = text("id");
        if (!IsPlainHouseAdId(ad.id))
            throw std::invalid_argument(where + ": the id must be 1 to 64 letters, digits, _ or -");
        // insert reports false for an id already in the set. Ids differing only in case count as
        // different.
        if (!ids.insert(ad.id).second)
            throw std::invalid_argument(where + ": the id " + ad.id + " is used twice");
        ad.slot = text("slot");
        if (ad.slot != "rewarded" && ad.slot != "interstitial")
            throw std::invalid_argument(where + ": the slot must be \"rewarded\" or \"interstitial\"");
        ad.creative = text("creative");
        if (!PlainFileName(ad.creative) || !KnownCreative(ad.creative))
            throw std::invalid_argument(where +
                                        ": the creative must be a plain .png, .jpg, .webm or .mp4 name");
        if (!row.contains("length"))
            throw std::invalid_argument(where + ": \"length\" is missing");
        ad.length = WholeSeconds(row["length"], where + ": \"length\"");
        if (ad.length < 1)
            throw std::invalid_argument(where + ": \"length\" must be at least 1");
        // When absent, closeAfter stays -1. A written -1 is refused by WholeSeconds; with a length
        // of 30, 0 to 30 pass and 31 throws.
        if (row.contains("close_after")) {
            ad.closeAfter = WholeSeconds(row["close_after"], where + ": \"close_after\"");
            if (ad.closeAfter > ad.length)
                throw std::invalid_argument(where + ": \"close_after\" is longer than the ad");
        }
        if (row.contains("link")) {
            ad.link = text("link");
            if (!SafeLink(ad.link))
                throw std::invalid_argument(where + ": the link must be an https address");
        }
        ads.push_back(std::move(ad));
    }
    return ads;
}

bool IsHouseAdVideo(std::string_view creative) {
    return EndsWith(creative, ".webm") || EndsWith(creative, ".mp4");
}

bool IsPlainHouseAdId(std::string_view id) {
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace common
