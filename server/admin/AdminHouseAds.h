// The admin commands of house ads: publishing a manifest with its creatives, and the counts.
#pragma once

#include "server/admin/AdminCommands.h"

#include <filesystem>
#include <string>

namespace server {

class SqlConnection;

// Checks the manifest and every creative it names (files beside it), publishes the creatives
// and then the manifest under files/, and starts counting its ads.
int PublishHouseAds(SqlConnection& conn, const std::filesystem::path& filesFolder,
                    const std::string& manifest, AdminIO& io);
// One line per ad: id, slot, impressions, completions, clicks.
int ShowHouseAds(SqlConnection& conn, AdminIO& io);

} // namespace server
