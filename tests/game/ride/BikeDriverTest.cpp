// The computer driver on small tracks: a circle of waypoints, a triangle of three
// waypoints, braking for a slow waypoint at the end of a straight, and recovery when the
// bike is stuck against a wall.
#include "RideFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/db/CommonDB.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeAI.h"
#include "game/ride/BikeController.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/Waypoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows the bike for `seconds`; returns the largest distance from the path's centre line
// (the polygon through the waypoints) and counts the segments the bike moved on to, in
// driving order (its NextWaypoint going 1, 2, ..., 0, 1, ...).
struct Lap {
    float maxOff = 0.0f;
    int passed = 0;
};

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 pa(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
    const float t = std::clamp(glm::dot(pa, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(pa - ab * t);
}

Lap Follow(RideFixture& f, Bike& bike, const std::vector<glm::vec3>& pts, float seconds) {
    Lap lap;
    int expected = 1;
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
        f.Steps(1);
        const glm::vec3 p = bike.transform().position();
        float best = 1e9f;
        for (std::size_t k = 0; k < pts.size(); ++k)
            best = std::min(best, DistanceToSegment(p, pts[k], pts[(k + 1) % pts.size()]));
        lap.maxOff = std::max(lap.maxOff, best);
        if (bike.NextWaypoint && bike.NextWaypoint->Index == expected % static_cast<int>(pts.size())) {
            ++lap.passed;
            ++expected;
        }
    }
    return lap;
}

} // namespace

TEST(BikeDriver, FollowsACircleAndThreeWaypoints) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        int light; // speed class of the waypoints
        float seconds;
        int minPassed;
        float maxOff; // metres from the centre line
    };
    std::vector<glm::vec3> circle;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * 3.14159265f * i / 16.0f;
        circle.push_back({60.0f * std::sin(a), 0.0f, 60.0f * std::cos(a)});
    }
    const Case cases[] = {
        // Red-light waypoints: 85 km/h, about 0.95 g around the 60 m circle.
        {"circle of 60 m", circle, 3, 40.0f, 24, 12.0f},
        // 120° corners: the driver turns in early towards the next leg (its look-ahead), so
        // it may leave the line by a corridor's width, never more.
        {"three waypoints", {{0, 0, 0}, {120, 0, 160}, {-120, 0, 160}}, 3, 60.0f, 6, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideFixture f;
        f.AddFlat(-400.0f, 400.0f, 400.0f);
        f.AddPath(c.points, c.light);
        const glm::vec3 d = c.points[1] - c.points[0];
        Bike& bike = f.AddBike(3, AI_MODE::AI, c.points[0], std::atan2(d.x, d.z) * 57.29578f, 2, 0.8f);
        const Lap lap = Follow(f, bike, c.points, c.seconds);
        std::printf("%s: passed %d waypoints, %.1f m off the line at most, %d recoveries\n", c.what,
                    lap.passed, lap.maxOff, bike.Recoveries);
        EXPECT_GE(lap.passed, c.minPassed);
        EXPECT_LT(lap.maxOff, c.maxOff);
        EXPECT_EQ(bike.Recoveries, 0);
        EXPECT_NE(bike.NextWaypoint, nullptr);
    }
}

TEST(BikeDriver, BrakesInTimeForASlowWaypointAtTheEndOfAStraight) {
    // A green straight of 700 m with one red waypoint at 600 m: the waypoints' own speeds
    // would switch 30 m before it, far too late from well over 200 km/h. Every class gets
    // there near its own corner speed.
    struct Case {
        int bikeUID;
        const char* what;
    };
    const Case cases[] = {{0, "C"}, {9, "S"}, {4, "SS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideFixture f;
        f.AddFlat(-50.0f, 900.0f, 40.0f);
        std::vector<glm::vec3> pts;
        for (float z = 0.0f; z <= 700.0f; z += 50.0f)
            pts.push_back({0.002f * z, 0.0f, z}); // never exactly along an axis
        PathAI& path = f.AddPath(pts, 0);
        Waypoint* slow = path.Waypoints[12]; // at 600 m
        ASSERT_NEAR(slow->transform().position().z, 600.0f, 0.01f);
        slow->DesSpeed = CommonDB::RedLightSpeed;
        Bike& bike = f.AddBike(c.bikeUID, AI_MODE::AI, {0.0f, 0.0f, 2.0f}, 0.0f, 5);
        const float corner = CommonDB::RedLightSpeed * BikeAI::CornerScale(bike.MyBikeIGDB.MaxSpeed);
        float top = 0.0f, atSlow = -1.0f;
        for (int i = 0; i < 40 * 50 && atSlow < 0.0f; ++i) {
            f.Steps(1);
            top = std::max(top, RideFixture::Speed(bike));
            if (bike.transform().position().z >= 600.0f)
                atSlow = RideFixture::Speed(bike);
        }
        std::printf("%s: top %.0f km/h, %.0f km/h at the red waypoint (its speed %.0f)\n", c.what, top,
                    atSlow, corner);
        ASSERT_GE(atSlow, 0.0f);
        EXPECT_GT(top, corner + 60.0f);
        EXPECT_LT(atSlow, corner * 1.15f); // the throttle curve brakes fully from 6 % over
        EXPECT_GT(atSlow, corner * 0.6f);
    }
}

TEST(BikeDriver, StuckAgainstAWallIsPutBackOnTheNearestWaypoint) {
    RideFixture f;
    f.AddFlat(-100.0f, 400.0f, 50.0f);
    const std::vector<glm::vec3> pts{{0, 0, 0}, {0.5f, 0, 100}, {30, 0, 200}, {-30, 0, 200}};
    f.AddPath(pts);
    // A wall right across the first straight.
    f.AddWall({0.0f, 1.0f, 20.0f}, {40.0f, 2.0f, 1.0f});
    Bike& bike = f.AddBike(3, AI_MODE::AI, {0, 0, 0}, 0.0f, 0, 0.8f);
    // Into the wall, then standing.
    float t = 0.0f;
    while (bike.Recoveries == 0 && t < 15.0f) {
        f.Steps(1);
        t += 0.02f;
    }
    ASSERT_EQ(bike.Recoveries, 1);
    // It stood still for just over a second before being moved onto its lane of the nearest
    // waypoint (a couple of metres past it, heading on), at rest.
    const glm::vec3 p = bike.transform().position();
    const Waypoint* w = PathAI::Me->NearestWaypoint(p);
    ASSERT_NE(w, nullptr);
    ASSERT_LT(static_cast<std::size_t>(bike.WaypointPosIndex), w->Positions.size());
    EXPECT_LT(glm::length(p - w->Positions[static_cast<std::size_t>(bike.WaypointPosIndex)]), 2.5f);
    EXPECT_LT(glm::length(RideFixture::Body(bike).velocity()), 0.5f);
}

TEST(BikeDriver, BikesStuckTogetherAreRecoveredOntoDifferentLanes) {
    RideFixture f;
    f.AddFlat(-100.0f, 400.0f, 50.0f);
    const std::vector<glm::vec3> pts{{0, 0, 0}, {0.5f, 0, 100}, {30, 0, 200}, {-30, 0, 200}};
    f.AddPath(pts, 0, 5, 10.0f); // lanes 5 m apart
    f.AddWall({0.0f, 1.0f, 20.0f}, {60.0f, 2.0f, 1.0f});
    // Two bikes on the same lane, side by side against the wall.
    Bike& a = f.AddBike(3, AI_MODE::AI, {-1.5f, 0, 0}, 0.0f, 0, 0.8f);
    Bike& b = f.AddBike(3, AI_MODE::AI, {1.5f, 0, 0}, 0.0f, 0, 0.8f);
    a.WaypointPosIndex = b.WaypointPosIndex = 2;
    float t = 0.0f;
    while ((a.Recoveries == 0 || b.Recoveries == 0) && t < 15.0f) {
        f.Steps(1);
        t += 0.02f;
    }
    ASSERT_GE(a.Recoveries, 1);
    ASSERT_GE(b.Recoveries, 1);
    EXPECT_NE(a.WaypointPosIndex, b.WaypointPosIndex);
    EXPECT_GT(glm::length(a.transform().position() - b.transform().position()), 3.0f);
}
