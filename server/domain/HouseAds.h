// House ads: the operator's own ads, published as a manifest ("HouseAds.json" in the files
// folder) beside their creatives, and the per-ad counts of impressions, completions and clicks
// the game reports. The manifest format is in docs/server.md.
#pragma once

#include "common/HouseAdManifest.h"
#include "server/domain/AttemptLimiter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class SqlConnection;
class Store;
struct Answer;

using HouseAd = common::HouseAdEntry;

struct HouseAdCounts {
    std::string id, slot;
    std::int64_t impressions = 0, completions = 0, clicks = 0;
};

namespace HouseAds {

constexpr const char* ManifestName = "HouseAds.json";
constexpr std::size_t MaxManifestBytes = common::HouseAdMaxManifestBytes;

// The ads of a manifest; throws std::invalid_argument saying what is wrong.
std::vector<HouseAd> ParseManifest(std::string_view text);

void EnsureSchema(SqlConnection& conn);
// Adds the ads to the counted ones (counts kept for ids published before).
void Register(SqlConnection& conn, const std::vector<HouseAd>& ads);
// Counts one event ("impression", "completion", "click"); false for an unknown ad or event.
bool Record(SqlConnection& conn, std::string_view id, std::string_view event);
std::vector<HouseAdCounts> Counts(SqlConnection& conn);

} // namespace HouseAds

// The endpoint: PUT /api/{project}/house_ad/{id}/{event}.
class HouseAdService {
public:
    explicit HouseAdService(Store& store);
    Answer Event(std::string_view id, std::string_view event, const std::string& remote);

private:
    Store& store_;
    AttemptLimiter limiter_; // events per address and per ad
};

} // namespace server
