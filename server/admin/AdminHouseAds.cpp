/*
 * Publishes a manifest of house ads with the creatives it names, and prints the counts kept for
 * the ads. PublishHouseAds reads and checks everything in memory first, then writes the creatives,
 * the manifest and finally the database rows, so a refused manifest changes nothing. Both public
 * functions return the exit code that RunAdmin passes on.
 */
#include "server/admin/AdminHouseAds.h"

#include "server/domain/FileStore.h"
#include "server/domain/HouseAds.h"
#include "server/store/Sql.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace server {

namespace {

// Refuses a missing file, a folder or a file above limit before reading it. An empty file still
// returns true with empty bytes, so the creatives are tested for emptiness separately.
bool ReadFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > limit || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return static_cast<bool>(in) || in.eof();
}

} // namespace

int PublishHouseAds(SqlConnection& conn, const std::filesystem::path& filesFolder,
                    const std::string& manifest, AdminIO& io) {
    std::string text;
    if (!ReadFile(manifest, HouseAds::MaxManifestBytes, text)) {
        io.err << "admin publish: cannot read " << manifest << " (or it is larger than 64 KiB)\n";
        return 2;
    }
    std::vector<HouseAd> ads;
    try {
        ads = HouseAds::ParseManifest(text);
    } catch (const std::invalid_argument& e) {
        io.err << "admin publish: refused: " << manifest << ": " << e.what() << "\n";
        return 1;
    }
    // Every creative first: a manifest is never served before the files it names.
    const std::filesystem::path folder = std::filesystem::path(manifest).parent_path();
    // Holds the creatives until the last one has passed; publishing inside the loop would leave
    // some in place when a later one is refused.
    std::vector<std::pair<std::string, std::string>> creatives;
    for (const HouseAd& ad : ads) {
        std::string bytes;
        if (!ReadFile(folder / ad.creative, FileStore::MaxFileBytes, bytes) || bytes.empty()) {
            io.err << "admin publish: refused: the creative " << ad.creative << " of " << ad.id
                   << " is missing, empty or larger than " << (FileStore::MaxFileBytes >> 20) << " MiB\n";
            return 1;
        }
        creatives.emplace_back(ad.creative, std::move(bytes));
    }
    FileStore files(filesFolder);
    for (const auto& [name, bytes] : creatives)
        files.Publish(name, bytes);
    files.Publish(HouseAds::ManifestName, text);
    // The transaction covers only the registration, as the files are already in place by now.
    WriteTransaction tx(conn);
    HouseAds::Register(conn, ads);
    tx.Commit();
    io.out << "published " << HouseAds::ManifestName << " with " << ads.size() << " ads\n";
    return 0;
}

// The header line is printed even when there are no ads.
int ShowHouseAds(SqlConnection& conn, AdminIO& io) {
    io.out << "id\tslot\timpressions\tcompletions\tclicks\n";
    for (const HouseAdCounts& row : HouseAds::Counts(conn))
        io.out << row.id << "\t" << row.slot << "\t" << row.impressions << "\t" << row.completions << "\t"
               << row.clicks << "\n";
    return 0;
}

} // namespace server
