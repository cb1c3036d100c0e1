/*
 * Keeps the number of bikes and missions of the published database and tells them to whoever
 * checks ids against it. SaveCounts writes them to a JSON file with the document's marker, and
 * Counts uses that file only if the marker equals the one FileStore reports now. The result is
 * cached under the marker, so the file is read again only when the marker changes.
 */
#include "server/domain/DatabaseCounts.h"

#include "server/config/ServerConfig.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace server {

namespace {

std::optional<std::int64_t> CountOf(const nlohmann::json& counts, const char* key) {
    const auto it = counts.find(key);
    if (it == counts.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0)
        return std::nullopt;
    return it->get<std::int64_t>();
}

} // namespace

bool PublishedDatabase::SaveCounts(const std::filesystem::path& dataDir, const std::string& marker,
                                   const nlohmann::json& report) {
    if (!report.is_object() || !report.contains("counts") || !report["counts"].is_object())
        return false;
    const auto bikes = CountOf(report["counts"], "Bikes");
    const auto missions = CountOf(report["counts"], "Missions");
    if (!bikes || !missions)
        return false;
    const nlohmann::json kept = {{"marker", marker}, {"Bikes", *bikes}, {"Missions", *missions}};
    WriteFileAtomically(dataDir / CountsFile, kept.dump() + "\n");
    return true;
}

PublishedDatabase::PublishedDatabase(const std::filesystem::path& dataDir, FileStore& files)
    : countsPath_(dataDir / CountsFile), files_(files) {
    Counts();
}

std::optional<DatabaseCounts> PublishedDatabase::Counts() {
    const auto file = files_.Get(Name);
    const std::string marker = file ? file->marker : std::string();
    std::lock_guard lock(mutex_);
    // marker_ starts out empty, so while no database has been published this returns no counts,
    // without a log line.
    if (marker == marker_)
        return counts_;
    // Remembered before the file is read, so a failed lookup is cached too. The counts file
    // therefore has to be in place before the first call that sees the new marker.
    marker_ = marker;
    counts_.reset();
    if (marker.empty())
        return counts_;
    std::ifstream in(countsPath_);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const auto kept = nlohmann::json::parse(text.str());
        const auto bikes = CountOf(kept, "Bikes");
        const auto missions = CountOf(kept, "Missions");
        if (kept.value("marker", "") == marker && bikes && missions)
            counts_ = DatabaseCounts{*bikes, *missions};
    } catch (const nlohmann::json::exception&) {
    }
    if (counts_)
        std::cerr << "motocircuit-server: the published " << Name << " has " << counts_->bikes
                  << " bikes and " << counts_->missions << " missions" << std::endl;
    else
        std::cerr << "motocircuit-server: the counts of the published " << Name << " are not known ("
                  << countsPath_.string() << " missing or of another document)" << std::endl;
    return counts_;
}

} // namespace server
