/*
 * Checks the logger's static functions: the format written to stderr, and the swapping of the one
 * process-wide sink. ScopedLogCapture installs itself as that sink while it lives, so captures
 * must end in reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <thread>

namespace engine {
namespace {

TEST(LogTest, StderrSinkPrefixesEachLevel) {
    struct Case {
        LogLevel level;
        const char* expected;
    };
    for (const Case& c : {Case{LogLevel::Info, "[I] hello\n"}, Case{LogLevel::Warning, "[W] hello\n"},
                          Case{LogLevel::Error, "[E] hello\n"}}) {
        testing::internal::CaptureStderr();
        Log::StderrSink(c.level, "hello");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(LogTest, CaptureRecordsLinesAndRestoresThePreviousSink) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        Log::Info("first line");
        Log::Warning("second line");
        Log::Error("third line");
        ASSERT_EQ(inner.Lines().size(), 3u);
        EXPECT_EQ(inner.Lines()[1].level, LogLevel::Warning);
        EXPECT_EQ(inner.Lines()[2].text, "third line");
        EXPECT_EQ(inner.Count("line"), 3u);
        EXPECT_FALSE(inner.Contains("fourth"));
    }
    Log::Info("after inner");
    // The inner capture took its three lines for itself; the outer one sees just what is logged
    // after the inner has gone.
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "after inner");
}

TEST(LogTest, EmptySinkDropsMessages) {
    ScopedLogCapture capture;
    // An empty sink is allowed and discards messages. The capture's sink must be put back before
    // the check, as its destructor comes later.
    Log::Sink previous = Log::SetSink({});
    Log::Error("dropped");
    Log::SetSink(std::move(previous));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogTest, WritingFromSeveralThreadsLosesNothing) {
    ScopedLogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                Log::Info("from a thread");
        });
    for (std::thread& thread : threads)
        thread.join();
    // Counted after the joins, when the 4 threads have written their 500 lines each.
    EXPECT_EQ(capture.Count("from a thread"), 2000u);
}

} // namespace
} // namespace engine
