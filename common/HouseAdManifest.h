// The house-ads manifest the server publishes and the game reads (docs/server.md): its ads, each
// checked (plain ids and creative names, a slot, a length, an optional https link).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct HouseAdEntry {
    std::string id;
    std::string slot;     // "rewarded" or "interstitial"
    std::string creative; // a plain file name: .png, .jpg, .webm or .mp4
    int length = 0;       // seconds on screen
    int closeAfter = -1;  // seconds after which it may be closed; -1: only at the end
    std::string link;     // empty, or an https address opened on a click
};

constexpr std::size_t HouseAdMaxManifestBytes = 64 * 1024;
constexpr std::size_t HouseAdMaxAds = 50;
constexpr int HouseAdMaxLength = 120;

// The ads of a manifest; throws std::invalid_argument saying what is wrong.
std::vector<HouseAdEntry> ParseHouseAdManifest(std::string_view text);
// An ad id as the manifest allows it: 1 to 64 letters, digits, '_' or '-'.
bool IsPlainHouseAdId(std::string_view id);
// A video creative (.webm, .mp4) rather than a picture.
bool IsHouseAdVideo(std::string_view creative);

} // namespace common
