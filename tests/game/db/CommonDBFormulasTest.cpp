/*
 * Pins the arithmetic behind levels, prizes and video rewards. Level n begins at 25 × n × (n - 1)
 * points; prizes grow by one step every ChangeEveryLvl levels and stop growing at MaxLevel. The
 * video amounts join the two: the player's trophies give a level, and that level's multiplier
 * scales the base amount. The constants are static members of CommonDB, so the tests change the
 * results by assigning to them.
 */
#include "DbTestSupport.h"

#include <cmath>
#include <limits>

namespace {

class FormulasTest : public dbtest::DbTest {};

TEST_F(FormulasTest, LevelsAndScores) {
    // Pairs on both sides of a threshold show that a level begins exactly on its score: 25 × 50 ×
    // 49 = 61250 is level 50, one point less is 49. Negative scores give level 0. The largest int
    // lies between the starts of level 9268 (2147163900) and level 9269, whose start no longer
    // fits an int.
    struct Case {
        int score;
        int level;
    };
    for (const Case c : {Case{0, 1},
                         {49, 1},
                         {50, 2},
                         {149, 2},
                         {150, 3},
                         {299, 3},
                         {300, 4},
                         {61249, 49},
                         {61250, 50},
                         {-1, 0},
                         {std::numeric_limits<int>::min(), 0},
                         {std::numeric_limits<int>::max(), 9268}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(CommonDB::ScoreToLevel(c.score), c.level);
    }
    // The reverse direction gives the first score of a level; level 0 gives 0 as well.
    struct Threshold {
        int level;
        int score;
    };
    for (const Threshold t : {Threshold{1, 0}, {2, 50}, {3, 150}, {4, 300}, {50, 61250}, {0, 0}}) {
        SCOPED_TRACE(t.level);
        EXPECT_EQ(CommonDB::LevelToScore(t.level), t.score);
    }
    // Every threshold up to a high level belongs to the level that begins there, exactly.
    for (int level = 1; level <= 800; ++level) {
        // At level 800 this is 15980000, well inside an int. For level 1 the score before the
        // threshold is -1, which must give level 0.
        const int begin = 25 * level * (level - 1);
        ASSERT_EQ(CommonDB::ScoreToLevel(begin), level);
        ASSERT_EQ(CommonDB::ScoreToLevel(begin - 1), level - 1) << level;
        // The band is the distance to the next threshold: 25 × (n + 1) × n - 25 × n × (n - 1) = 50
        // × n.
        ASSERT_EQ(CommonDB::ScoreBand(begin), 50 * level);
    }
    EXPECT_FLOAT_EQ(CommonDB::LevelPercent(0), 0);
    // Level 2 begins at 50 and is 100 wide, so (75 - 50) / 100 = 0.25. At 149, its last point, the
    // share is 0.99 and not yet 1.
    EXPECT_FLOAT_EQ(CommonDB::LevelPercent(75), 0.25f);
    EXPECT_FLOAT_EQ(CommonDB::LevelPercent(149), 0.99f);
    EXPECT_EQ(CommonDB::ScoreBand(75), 100);
    // A negative score has no band; the percentage stays a number.
    EXPECT_FLOAT_EQ(CommonDB::LevelPercent(-10), 0);
    // Absurd levels saturate instead of overflowing.
    EXPECT_EQ(CommonDB::LevelToScore(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST_F(FormulasTest, PrizesWithBuiltInConstants) {
    // With a step every 5 levels, level 49 has 49 / 5 = 9 whole steps: multiplier 10 and 10 × 10
    // gold. From level 50 on the steps stay at 10, giving 11 and 110.
    struct Case {
        int level;
        int gold;
        float multiplier;
    };
    for (const Case c : {Case{0, 10, 1},
                         {1, 10, 1},
                         {4, 10, 1},
                         {5, 20, 2},
                         {9, 20, 2},
                         {10, 30, 3},
                         {14, 30, 3},
                         {49, 100, 10},
                         {50, 110, 11},
                         {70, 110, 11},
                         {std::numeric_limits<int>::max(), 110, 11}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CommonDB::LevelGoldPrize(c.level), c.gold);
        EXPECT_FLOAT_EQ(CommonDB::LevelADPrizeMltplyr(c.level), c.multiplier);
    }
}

TEST_F(FormulasTest, PrizesFollowTheLoadedConstants) {
    // The multiplier is the initial value × (steps × change + 1), cut to a whole number at the end
    // and not before: level 5 has one step, so 1.5 × 2 is 3 and not 2.
    CommonDB::InitADMltplyrPerLevel = 1.5f;
    CommonDB::ChangeADMltplyrPerLevel = 1;
    EXPECT_FLOAT_EQ(CommonDB::LevelADPrizeMltplyr(5), 3);  // 1.5 × 2
    EXPECT_FLOAT_EQ(CommonDB::LevelADPrizeMltplyr(1), 1);  // 1.5, truncated
    EXPECT_FLOAT_EQ(CommonDB::LevelADPrizeMltplyr(10), 4); // 1.5 × 3 = 4.5

    // Steps now come every 3 levels, so level 2 has none and level 3 has one. The gold is cut to a
    // whole number only after the multiplication.
    CommonDB::ChangeEveryLvl = 3;
    CommonDB::MaxLevel = 10;
    CommonDB::InitGoldPerLevel = 7;
    CommonDB::ChangeGoldPerLvl = 0.5f;
    EXPECT_EQ(CommonDB::LevelGoldPrize(2), 7);   // 0 steps
    EXPECT_EQ(CommonDB::LevelGoldPrize(3), 10);  // (1 × 0.5 + 1) × 7 = 10.5
    EXPECT_EQ(CommonDB::LevelGoldPrize(10), 17); // 3 steps: 2.5 × 7 = 17.5
    // Levels above MaxLevel are paid like MaxLevel itself.
    EXPECT_EQ(CommonDB::LevelGoldPrize(99), CommonDB::LevelGoldPrize(10));
}

TEST_F(FormulasTest, VideoAmountsScaleWithThePlayersLevel) {
    CommonDB::_VidGoldAmount = 7;
    CommonDB::SetVidOilAmount(300);
    // One trophy below 500 still pays the base amounts. At -100 the level is 0, whose multiplier
    // is 1, so a negative count never lowers the reward.
    struct Case {
        int trophy;
        int gold;
        int oil;
    };
    // Level 5 begins at 500 trophies: multiplier 2.
    for (const Case c : {Case{0, 7, 300}, {499, 7, 300}, {500, 14, 600}, {-100, 7, 300}}) {
        SCOPED_TRACE(c.trophy);
        trophy = c.trophy;
        EXPECT_EQ(CommonDB::VidGoldAmount(), c.gold);
        EXPECT_EQ(CommonDB::VidOilAmount(), c.oil);
    }
    // Without a player the level is 1.
    CommonDB::PlayerTrophy = nullptr;
    EXPECT_EQ(CommonDB::VidGoldAmount(), 7);
}

} // namespace
