#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MC_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MC_TEST_ASAN 1
#endif
#endif

namespace engine {
namespace {

// One site, so that the release build's "once per assertion" shows across calls.
bool CheckWiring(bool wired) {
    return MC_ASSERT(wired, "The lane needs its path");
}

TEST(AssertTest, ModeFollowsTheBuild) {
#if !defined(NDEBUG) || defined(MC_TEST_ASAN)
    EXPECT_TRUE(AssertsAbort());
#else
    EXPECT_FALSE(AssertsAbort());
#endif
}

TEST(AssertTest, HoldingConditionIsEvaluatedOnceAndSaysNothing) {
    ScopedLogCapture log;
    int evaluated = 0;
    EXPECT_TRUE(MC_ASSERT(++evaluated == 1, "never shown"));
    EXPECT_EQ(evaluated, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AssertDeathTest, FailedAssertionLogsTheSentenceWithFileAndLineThenAborts) {
    if (!AssertsAbort())
        GTEST_SKIP() << "a release build carries on past a failed assertion";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sentence goes through the engine log (here a sink that marks its lines) and, since
    // a sink may keep lines in memory only, to stderr as well.
    EXPECT_DEATH(
        {
            Log::SetSink([](LogLevel level, std::string_view text) {
                std::fprintf(stderr, "sink %s: %.*s\n", level == LogLevel::Error ? "error" : "other",
                             static_cast<int>(text.size()), text.data());
            });
            CheckWiring(false);
        },
        "sink error: The lane needs its path \\(.*AssertTest\\.cpp:[0-9]+: MC_ASSERT\\(wired\\) failed\\)");
    EXPECT_DEATH(CheckWiring(false), "MC_ASSERT: The lane needs its path");
}

TEST(AssertTest, FailedAssertionInReleaseLogsTheSentenceOnceAndCarriesOn) {
    if (AssertsAbort())
        GTEST_SKIP() << "a debug or sanitizer build aborts on a failed assertion";
    ResetAssertReports();
    ScopedLogCapture log;
    EXPECT_FALSE(CheckWiring(false));
    EXPECT_FALSE(CheckWiring(false));
    EXPECT_TRUE(CheckWiring(true));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "The lane needs its path");
    // Another assertion is reported on its own.
    EXPECT_FALSE(MC_ASSERT(1 + 1 == 3, "Arithmetic is off"));
    EXPECT_EQ(log.Count("Arithmetic is off"), 1u);
}

} // namespace
} // namespace engine
