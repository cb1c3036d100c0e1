// The computer driver's arithmetic.
#include "game/ride/BikeAI.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BikeAI, WantedSpeedSwitchesFromPreviousToNextWaypoint) {
    struct Case {
        float sN, sP, distance, speed, want;
    };
    const Case cases[] = {
        {100, 200, 30, 100, 200}, // 30 m away at the next waypoint's speed: the previous one's
        {100, 200, 40, 100, 200}, // farther still
        {100, 200, 0, 100, 100},  // at the waypoint: the next one's
        {100, 200, 15, 100, 125}, // a quarter of the way: dN/900 = 0.25
        {100, 200, 30, 200, 100}, // 100 km/h too fast: switches already at 30 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(BikeAI::WantedSpeed(c.sN, c.sP, c.distance * c.distance, c.speed), c.want, 1e-3f);
    }
}

TEST(BikeAI, HeadingErrorIsPositiveToTheRight) {
    const glm::vec3 forward(0, 0, 1);
    EXPECT_GT(BikeAI::HeadingError(forward, glm::vec3(1, 0, 1), 0.0f), 0.0f);
    EXPECT_LT(BikeAI::HeadingError(forward, glm::vec3(-1, 0, 1), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(BikeAI::HeadingError(forward, forward, 0.15f), 0.15f);
}

TEST(BikeAI, PidAndThrottle) {
    // u = (P·e + I·(e + e')·dt/2 + D·(e − e')/dt)·dt
    EXPECT_NEAR(BikeAI::Pid(10, 5, 5, 0.2f, 0.1f, 0.04f),
                (2.0f + 5 * 0.3f * 0.02f + 5 * 0.1f / 0.04f) * 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(BikeAI::Throttle(0.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(BikeAI::Throttle(0.1f, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(BikeAI::Throttle(-0.2f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(BikeAI::Throttle(2.0f, 0.38f), 0.38f);
}

TEST(BikeAI, SlerpTurnsAtConstantRateAndKeepsLength) {
    const glm::vec3 a(0, 0, 1), b(1, 0, 0);
    const glm::vec3 half = BikeAI::Slerp(a, b, 0.5f);
    EXPECT_NEAR(half.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(glm::length(BikeAI::Slerp(a, -a, 0.5f)), 1.0f, 1e-5f);       // opposite directions
    EXPECT_NEAR(glm::length(BikeAI::Slerp(a, 2.0f * b, 1.0f)), 2.0f, 1e-5f); // length follows
    EXPECT_NEAR(glm::length(BikeAI::Slerp(a, b, 7.0f) - b), 0.0f, 1e-5f);    // t clamped
}

TEST(BikeAI, BrakingSpeedCornerScaleAndSteerLimit) {
    // From 100 km/h (27.8 m/s) at 8 m/s² to 0 takes 48.2 m: v² = 2·a·d.
    EXPECT_NEAR(BikeAI::BrakingSpeed(0.0f, 100.0f / 3.6f * 100.0f / 3.6f / 16.0f, 8.0f), 100.0f, 1e-3f);
    EXPECT_NEAR(BikeAI::BrakingSpeed(85.0f, 0.0f, 8.0f), 85.0f, 1e-4f);
    EXPECT_NEAR(BikeAI::BrakingSpeed(85.0f, -10.0f, 8.0f), 85.0f, 1e-4f); // past the point: its own speed
    EXPECT_GT(BikeAI::BrakingSpeed(85.0f, 200.0f, 10.0f), BikeAI::BrakingSpeed(85.0f, 200.0f, 8.0f));

    EXPECT_FLOAT_EQ(BikeAI::CornerScale(BikeAI::CornerReferenceKMH), 1.0f);
    EXPECT_LT(BikeAI::CornerScale(170.0f), 1.0f);
    EXPECT_GT(BikeAI::CornerScale(320.0f), BikeAI::CornerScale(290.0f));
    EXPECT_FLOAT_EQ(BikeAI::CornerScale(0.0f), 1.0f);      // no figure: the light speeds as they are
    EXPECT_NEAR(BikeAI::CornerScale(160.0f), 0.8f, 1e-4f); // a first bike: the square root below
    EXPECT_NEAR(BikeAI::CornerScale(312.5f), std::pow(1.25f, 0.75f), 1e-4f);
    // Rising with the top speed over every bike's range, with no step at the reference.
    for (float v = 100.0f; v < 360.0f; v += 1.0f)
        EXPECT_GT(BikeAI::CornerScale(v + 1.0f), BikeAI::CornerScale(v)) << v;
    EXPECT_NEAR(BikeAI::CornerScale(BikeAI::CornerReferenceKMH - 0.01f), 1.0f, 1e-4f);

    EXPECT_FLOAT_EQ(BikeAI::SteerLimit(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(BikeAI::SteerLimit(90.0f), 1.0f);
    EXPECT_FLOAT_EQ(BikeAI::SteerLimit(270.0f), 1.0f / 3.0f);
}

TEST(BikeAI, ReachFactorEasesALeaderEarlyOnly) {
    struct Case {
        float lead, t, want;
    };
    const Case cases[] = {
        {20, 10, 1.0f},      // close: free
        {40, 0, 1.0f},       // at the edge of reach
        {90, 0, 0.98f},      // 50 m beyond it: 2 %
        {1000, 0, 0.8f},     // far: at most 20 %
        {1000, 37.5f, 0.9f}, // half-way through the easing's time: half of it
        {1000, 75, 1.0f},    // later: free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        EXPECT_NEAR(BikeAI::ReachFactor(c.lead, c.t), c.want, 1e-5f);
    }
}
