// The lap rule and the race-order score on plain numbers.
#include "game/mission/BikeScore.h"
#include "game/ride/CheckPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The lap and the last checkpoint taken are the caller's variables, which PassCheckpoint updates
// in place. An entry counts only if it is the one after the last taken, wrapping to 0, which
// closes the lap. For {1, 3, 0} of 4, checkpoint 1 is taken, 3 is ignored because 2 is due, and so
// is 0: still lap 1, checkpoint 1.
TEST(LapRule, CheckpointsCountOnlyInOrder) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> passed;
        int lapNo, checkpointNo; // afterwards
    };
    const Case cases[] = {
        {"a full lap", 4, {1, 2, 3, 0}, 2, 0},
        {"a skipped checkpoint blocks the rest", 4, {1, 3, 0}, 1, 1},
        {"going back through the missed one", 4, {1, 3, 2, 3, 0}, 2, 0},
        {"the start line at the start of the race", 4, {0}, 1, 0},
        {"the start line twice, then a lap", 4, {0, 0, 1, 2, 3, 0}, 2, 0},
        {"a checkpoint taken twice", 4, {1, 1, 2, 2, 3, 0}, 2, 0},
        {"two laps", 4, {1, 2, 3, 0, 1, 2, 3, 0}, 3, 0},
        {"backwards round the track", 4, {3, 2, 1, 0}, 1, 1},
        {"two checkpoints", 2, {1, 0, 1, 0}, 3, 0},
        {"a single checkpoint: every entry is a lap", 1, {0, 0, 0}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lapNo = 1, checkpointNo = 0, laps = 0;
        for (int index : c.passed)
            laps += CheckPoint::PassCheckpoint(index, c.count, lapNo, checkpointNo);
        EXPECT_EQ(lapNo, c.lapNo);
        EXPECT_EQ(checkpointNo, c.checkpointNo);
        // A race starts on lap 1, so the calls that report a closed lap add up to one less than
        // the final lap number.
        EXPECT_EQ(laps, c.lapNo - 1);
    }
}

// The expected scores are (10 * lap + next) * 500 less the rounded distance. Waypoint 0 gets 10
// more once checkpoints have been taken, because the bike is then closing its lap rather than
// leaving the grid: 40 m short of it on lap 1 gives 20 * 500 - 40 = 9960.
TEST(RaceOrder, ScoreCountsWaypointsLapsAndTheDistanceLeft) {
    // A path of 10 authored waypoints: 11 entries with the repeated first one.
    const int n = 11;
    struct Case {
        const char* name;
        int next, lapNo, checkpointNo;
        float distance;
        int score;
    };
    const Case cases[] = {
        {"on the grid, heading for the start", 0, 1, 0, 12.0f, 10 * 500 - 12},
        {"first segment", 1, 1, 0, 30.0f, 11 * 500 - 30},
        {"last segment of lap 1 counts the next lap", 0, 1, 3, 40.0f, 20 * 500 - 40},
        {"the segment before it", 9, 1, 3, 25.0f, 19 * 500 - 25},
        {"second lap", 1, 2, 0, 30.0f, 21 * 500 - 30},
        {"halves round to even (down)", 1, 1, 0, 0.5f, 5500},
        {"halves round to even (up)", 1, 1, 0, 1.5f, 5498},
        {"below half rounds down", 1, 1, 0, 0.4f, 5500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BikeScore::Compute(c.next, n, c.lapNo, c.checkpointNo, c.distance), c.score);
    }
    // Nearer to the same waypoint ranks higher; each segment and lap moves a bike ahead.
    EXPECT_GT(BikeScore::Compute(5, n, 1, 2, 3.0f), BikeScore::Compute(5, n, 1, 2, 4.0f));
    // 20 * 500 - 400 = 9600 against 19 * 500 = 9500: a step of 500 per waypoint outweighs the 400
    // m still to go.
    EXPECT_GT(BikeScore::Compute(0, n, 1, 3, 400.0f), BikeScore::Compute(9, n, 1, 3, 0.0f));
    BikeScore a{nullptr, 100}, b{nullptr, 250};
    EXPECT_GT(BikeScore::Compare(a, b), 0) << "the higher score comes first";
}
