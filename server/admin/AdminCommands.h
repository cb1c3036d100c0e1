// `motocircuit-server admin ...`: support and operations commands that work
// on the store directly (also while the server runs: SQLite serialises the
// writers, and the server notices the change within about a second).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace server {

struct AdminIO {
    std::ostream& out;
    std::ostream& err;
};

// args: the words after "admin". Returns the exit code (0 done, 1 not found
// or refused, 2 bad usage or error).
int RunAdmin(const std::vector<std::string>& args, const std::string& selfExe, AdminIO io);

std::string AdminUsage();

// Runs `binary db check FILE` without a shell and reports its exit code and
// output; -1 when it could not run or did not exit normally.
struct CheckResult {
    int exitCode = -1;
    std::string output;
};
CheckResult CheckDatabaseDocument(const std::string& binary, const std::string& file);

} // namespace server
