// `admin migrate --to STORE`: copies every row of the store (accounts,
// documents, pending and sent changes, races, new-account records,
// invites, house-ad counts) into another, empty store, SQLite or
// PostgreSQL, in one transaction on each side (a snapshot of the source),
// keeping account numbers and change ids; the counts of every table are
// compared before the target commits. Published files live in a folder,
// not in the store: `--files-to DIR` copies them too, also counted.
#pragma once

#include "server/admin/AdminCommands.h"

#include <filesystem>
#include <string>
#include <vector>

namespace server {

class SqlConnection;

int MigrateStore(SqlConnection& from, const std::filesystem::path& filesFrom,
                 const std::vector<std::string>& args, const std::filesystem::path& dataDir, AdminIO& io);

} // namespace server
