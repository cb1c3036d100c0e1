// The sizes of the game database the server publishes ("files/CommonDB.info"), so that
// ids the game keeps in a profile (its bike) name a row of it. The checker that vets the
// document at publish reports them; they are kept beside the store with the document's
// marker and count only while that same document is the one published.
#pragma once

#include "server/domain/FileStore.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

struct DatabaseCounts {
    std::int64_t bikes = 0;
    std::int64_t missions = 0;
};

class PublishedDatabase {
public:
    static constexpr const char* Name = "CommonDB.info";
    static constexpr const char* CountsFile = "database_counts.json";

    // Keeps the counts of the checker's report ("counts" with "Bikes" and "Missions") for the
    // document whose marker is `marker`. False when the report has no such counts.
    static bool SaveCounts(const std::filesystem::path& dataDir, const std::string& marker,
                           const nlohmann::json& report);

    // `files` serves dataDir/"files".
    PublishedDatabase(const std::filesystem::path& dataDir, FileStore& files);

    // The counts of the document published now; none when no database is published or
    // its counts are not known (published by hand, or the counts file is unreadable).
    std::optional<DatabaseCounts> Counts();

private:
    std::filesystem::path countsPath_;
    FileStore& files_;
    std::mutex mutex_;
    std::string marker_; // of the published document the counts below were looked up for
    std::optional<DatabaseCounts> counts_;
};

} // namespace server
