/*
 * Pins GameClock's whole-second time: the source is truncated and the server difference
 * subtracted, so 12.9 with -1000 gives 12 + 1000 = 1012.
 */
#include "game/core/GameClock.h"

#include <gtest/gtest.h>

TEST(GameClock, TruncatesAndAppliesTheServerDifference) {
    double now = 12.9;
    GameClock::SetUnscaledTimeSource([&] { return now; });
    GameClock::ServerClientTimeDifference = 0;
    EXPECT_EQ(GameClock::CurrentTimeRough(), 12);
    GameClock::ServerClientTimeDifference = -1000;
    EXPECT_EQ(GameClock::CurrentTimeRough(), 1012);
    GameClock::ServerClientTimeDifference = 0;
    // The source refers to the local now, so it must be removed before the test returns.
    GameClock::SetUnscaledTimeSource(nullptr);
}
