// Kills a process in the middle of saving and checks that the file on disk is
// always one complete store that the process wrote.
#include "engine/core/Prefs.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

// Each state n holds "count" = n and, for every i < n, "k<i>" = i, "f<i>" = i / 4 and
// "s<i>" = a text of i characters, so any mix of two states shows.
[[noreturn]] void SaveGrowingStoreForever(const std::filesystem::path& file) {
    Log::SetSink({});
    Prefs store(file);
    store.Load();
    int n = std::get<int>(store.Get("count").value_or(0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) { // in case the parent dies
        store.Set("k" + std::to_string(n), n);
        store.Set("f" + std::to_string(n), n / 4.0f);
        store.Set("s" + std::to_string(n), std::string(static_cast<std::size_t>(n), 's'));
        store.Set("count", ++n);
        store.Save();
    }
    _exit(0);
}

// Returns the state's n, or -1 with a failure when the store is not a complete state.
int CheckState(const Prefs& store) {
    if (store.Entries().empty())
        return 0;
    auto count = store.Get("count");
    if (!count || !std::holds_alternative<int>(*count)) {
        ADD_FAILURE() << "no count in a non-empty store";
        return -1;
    }
    int n = std::get<int>(*count);
    EXPECT_EQ(store.Entries().size(), static_cast<std::size_t>(3 * n + 1));
    for (int i = 0; i < n; ++i) {
        const std::string suffix = std::to_string(i);
        if (store.Get("k" + suffix) != Prefs::Value(i) || store.Get("f" + suffix) != Prefs::Value(i / 4.0f) ||
            store.Get("s" + suffix) != Prefs::Value(std::string(static_cast<std::size_t>(i), 's'))) {
            ADD_FAILURE() << "entry " << i << " of state " << n << " is wrong";
            return -1;
        }
    }
    return n;
}

TEST(PrefsCrashTest, KilledWhileSavingLeavesACompleteStore) {
    test_support::TempFolder temp;
    const auto file = temp / "prefs.json";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int previous = 0;
    int killedMidSave = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveGrowingStoreForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

        ScopedLogCapture log;
        Prefs store(file);
        ASSERT_TRUE(store.Load()) << "round " << round;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        int n = CheckState(store);
        ASSERT_GE(n, previous) << "a completed save was lost in round " << round;
        previous = n;
        killedMidSave += std::filesystem::exists(file.string() + ".tmp");
    }
    EXPECT_GT(previous, 0) << "the child never completed a save";
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save; the test proved little";
}

} // namespace
} // namespace engine
