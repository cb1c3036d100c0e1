/*
 * Tests the shared random generator: equal seeds repeat a sequence, known seeds give pinned
 * values, and results stay inside their ranges. The generator is static state, so each test seeds
 * it first and the order of draws matters. Integer ranges exclude their upper end, while float
 * ranges include both ends.
 */
#include "engine/core/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace engine {
namespace {

// Mixes the three kinds of draw, so that a change in how much of the sequence one of them uses
// shifts the later values too. The ints and floats convert to double exactly, which lets the
// results be compared with ==.
std::vector<double> Draws(std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, SequenceIsFixedForASeed) {
    // The raw generator is fixed by the language standard; these pin our mappings too,
    // so a change that would alter recorded headless runs shows here.
    Random::Seed(5489);
    // Discards 9999 values, so the check sees the 10000th, the one the C++ standard gives for
    // mt19937_64 with its default seed 5489.
    for (int i = 1; i < 10000; ++i)
        Random::Next();
    EXPECT_EQ(Random::Next(), 9981545732273789042ull);

    Random::Seed(2016);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{36, 41, 76, 1, 18, 97}));
    // These draws continue the sequence after the six ints above, so adding or moving a draw
    // changes the expected numbers.
    for (float expected : {0.764675498f, 0.611167431f, 0.304417968f})
        EXPECT_EQ(Random::Range(-1.0f, 1.0f), expected);
    for (int expected : {-449893513, 782397650, 402410132})
        EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), expected);
}

TEST(RandomTest, IntRangesAreRespected) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {
        {0, 1}, {0, 2}, {-5, 5}, {10, 17}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MAX},
        {-1, 0}};
    Random::Seed(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // Widened first, because INT_MAX - INT_MIN is 4294967295 and overflows an int.
        const long long span = static_cast<long long>(c.max) - c.min;
        // For small spans 2000 draws must hit each value: {10, 17} has to give all seven of 10 to
        // 16.
        if (span <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << c.min << ".." << c.max;
        }
    }
    // An empty or reversed range gives min: {5, 2} returns 5.
    for (const Case& empty : {Case{3, 3}, Case{5, 2}})
        EXPECT_EQ(Random::Range(empty.min, empty.max), empty.min);
}

TEST(RandomTest, FloatRangesAreInclusive) {
    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {{0.0f, 1.0f},  {-2.5f, 2.5f},  {1.0f, 1.0f},
                          {3.0f, -3.0f}, {1e30f, 3e38f}, {0.1f, 0.100001f}};
    Random::Seed(2);
    for (const Case& c : cases) {
        // The ends may come reversed, as in {3, -3}, so they are sorted before checking.
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        for (int i = 0; i < 5000; ++i) {
            float value = Random::Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
    // Each starts at the opposite end of the range, so the draws have to pull them apart.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

} // namespace
} // namespace engine
