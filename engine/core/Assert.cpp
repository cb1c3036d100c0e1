#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace engine {

namespace {

std::mutex& ReportedMutex() {
    static std::mutex mutex;
    return mutex;
}

// The assertions already reported in a release build, by file and line.
std::set<std::pair<std::string, int>>& Reported() {
    static std::set<std::pair<std::string, int>> reported;
    return reported;
}

} // namespace

bool AssertsAbort() {
#if !defined(NDEBUG) || defined(MC_SANITIZE)
    return true;
#else
    return false;
#endif
}

bool AssertFailed(std::string_view message, std::string_view condition, const char* file, int line) {
    if (AssertsAbort()) {
        std::string text(message);
        text.append(" (").append(file).append(":").append(std::to_string(line));
        text.append(": MC_ASSERT(").append(condition).append(") failed)");
        Log::Error(text);
        // A sink installed by a test or a tool may keep the line in memory only: the reason for
        // the abort must reach stderr whatever the sink does with it.
        const std::string report = "MC_ASSERT: " + text + "\n";
        std::fwrite(report.data(), 1, report.size(), stderr);
        std::fflush(stderr);
        std::abort();
    }
    {
        std::lock_guard lock(ReportedMutex());
        if (!Reported().emplace(file, line).second)
            return false;
    }
    Log::Error(message);
    return false;
}

void ResetAssertReports() {
    std::lock_guard lock(ReportedMutex());
    Reported().clear();
}

} // namespace engine
