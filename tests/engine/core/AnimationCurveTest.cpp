/*
 * Checks AnimationCurve against values worked out by hand: Hermite interpolation between keys,
 * holding the end values outside them, and the results for empty, single-key and zero-length
 * curves. Curves are built from key lists, from the Constant and Linear factories or with AddKey,
 * and then read through Evaluate.
 */
#include "engine/core/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteMatchesHandComputedValues) {
    // Segment 0..2 from 0 (leaving with slope 1) to 4 (arriving with slope 3); then 2..3 to 1.
    const AnimationCurve curve{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 4.0f, 3.0f, -2.0f}, {3.0f, 1.0f, 0.0f, 0.0f}};
    struct Case {
        float time;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {2.0f, 4.0f},
        {3.0f, 1.0f}, // at the keys
        // s = 0.5: 0.5 * 4 + 0.125 * 2 * 1 - 0.125 * 2 * 3
        {1.0f, 1.5f},
        // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
        {0.5f, 0.140625f * 2.0f + 0.15625f * 4.0f - 0.046875f * 2.0f * 3.0f},
        // s = 0.5 on a segment of length 1: 0.5 * 4 + 0.5 * 1 + 0.125 * (-2)
        {2.5f, 2.25f},
        {-10.0f, 0.0f},
        {-0.001f, 0.0f},
        {3.001f, 1.0f},
        {1e9f, 1.0f}, // clamped outside
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "t = " << c.time;
}

TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    // One key gives its value everywhere, even for NaN; its slopes of 9 must not tilt the curve.
    const AnimationCurve single{{5.0f, 7.0f, 9.0f, 9.0f}};
    for (float t : {-1.0f, 5.0f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f);
    EXPECT_EQ(single.Evaluate(NAN), 7.0f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f})
        EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.25f).Evaluate(t), 0.25f);
}

TEST(AnimationCurveTest, LinearIsAStraightLine) {
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.9f, 3.0f})
        EXPECT_NEAR(line.Evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-4f) << t;
    EXPECT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(4.0f), 20.0f);
    // Both ends share time 1, and the end value 20 wins, even before that time.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 10.0f, 1.0f, 20.0f).Evaluate(0.0f), 20.0f);
}

// AddKey returns the index at which the key ends up: 1 goes between 0 and 2, so it gets index 1.
// Adding at a time already present keeps the count at 4.
TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSorted) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(2.0f, 4.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 9.0f), 3);
    EXPECT_EQ(curve.AddKey(1.0f, 2.0f), 1); // same time: replaces
    ASSERT_EQ(curve.Keys().size(), 4u);
    for (std::size_t i = 1; i < curve.Keys().size(); ++i)
        EXPECT_LT(curve.Keys()[i - 1].time, curve.Keys()[i].time);

    const AnimationCurve sorted{{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}, {3.0f, 9.0f}};
    // Steps of 0.125 are exact in binary, so the loop hits the keys themselves and also reaches
    // beyond both ends.
    for (float t = -0.5f; t <= 3.5f; t += 0.125f)
        EXPECT_EQ(curve.Evaluate(t), sorted.Evaluate(t)) << t;
}

} // namespace
} // namespace engine
