// The content check on small baked fixtures: a good loop passes; each kind of broken track is
// reported with its code; the baked path and grid are what the lookup and the race need.
#include "TrackFixtures.h"

#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using trackfix::CircleDef;
using trackfix::LoopDef;
using trackfix::StadiumDef;

namespace {

bool Has(const TrackCheckReport& r, const std::string& code) {
    return std::any_of(r.problems.begin(), r.problems.end(),
                       [&](const TrackProblem& p) { return p.code == code; });
}

std::string Codes(const TrackCheckReport& r) {
    std::string s;
    for (const TrackProblem& p : r.problems)
        s += p.code + (p.error ? "" : "(warning)") + ": " + p.message + "\n";
    return s;
}

// A figure of eight (a lemniscate, 2.4 km) crossing itself at the start; with `lift` the
// second lobe climbs to that height where it passes over the first (a bridge).
TrackDef FigureEight(float lift) {
    std::vector<glm::vec3> pts;
    const int n = 48;
    const float a = 400;
    for (int i = 0; i < n; ++i) {
        const float t = 2 * trackfix::Pi * static_cast<float>(i) / n;
        pts.push_back({a * std::sin(t), lift * 0.5f * (1 - std::cos(t)), a * std::sin(t) * std::cos(t)});
    }
    TrackDef def = LoopDef(pts, 10);
    def.grid.spacing = 1.5f;
    return def;
}

} // namespace

TEST(TrackCheck, AStadiumLoopPasses) {
    TrackDef def = StadiumDef(600, 120);
    const BakedTrack t = BakeTrack(def);
    EXPECT_NEAR(t.length, 2 * 600 + 2 * trackfix::Pi * 120, 20);
    const TrackCheckReport r = CheckTrack(t);
    EXPECT_TRUE(r.ok()) << Codes(r);
}

TEST(TrackCheck, ReportsEachKindOfBrokenTrack) {
    struct Case {
        const char* what;
        std::function<BakedTrack()> make;
        const char* code;
    };
    const Case cases[] = {
        {"a 1 km circle is too short", [] { return BakeTrack(CircleDef(160)); }, "length_out_of_range"},
        {"a flat figure of eight crosses itself", [] { return BakeTrack(FigureEight(0)); },
         "ambiguous_segments"},
        {"ten grid slots",
         [] {
             TrackDef d = StadiumDef(600, 120);
             d.grid.slots = 10;
             return BakeTrack(d);
         },
         "too_few_grid_slots"},
        {"the grid reaches back round the corner",
         [] {
             TrackDef d = StadiumDef(600, 120);
             d.grid.spacing = 20; // 400 m of grid behind a start 300 m from the corner
             return BakeTrack(d);
         },
         "grid_slot_off_road"},
        {"a corner tighter than the road and its run-off",
         [] {
             TrackDef d = StadiumDef(800, 8, 10);
             return BakeTrack(d);
         },
         "road_folds"},
        {"two parts of the line closer than the corridor", [] { return BakeTrack(StadiumDef(1200, 5, 10)); },
         "ambiguous_segments"},
        {"a checkpoint moved off the road",
         [] {
             TrackDef d = StadiumDef(600, 120);
             d.checkpoints = {0, 500};
             BakedTrack t = BakeTrack(d);
             t.checkpoints[1].position.x += 40;
             return t;
         },
         "checkpoint_off_road"},
    };
    for (const Case& c : cases) {
        const TrackCheckReport r = CheckTrack(c.make());
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(Has(r, c.code)) << c.what << "\n" << Codes(r);
    }
}

TEST(TrackCheck, ABridgeIsAWarningOnly) {
    const BakedTrack t = BakeTrack(FigureEight(12));
    const TrackCheckReport r = CheckTrack(t);
    EXPECT_TRUE(Has(r, "bridge")) << Codes(r);
    EXPECT_FALSE(Has(r, "ambiguous_segments")) << Codes(r);
    EXPECT_TRUE(r.ok()) << Codes(r);
}

TEST(TrackBake, CircleWaypointsAreInOrderAndOffTheZAxis) {
    const BakedTrack t = BakeTrack(CircleDef(300));
    EXPECT_NEAR(t.length, 2 * trackfix::Pi * 300, 10);
    // Waypoints in order along the line, indices = positions, every segment off the Z axis.
    for (std::size_t i = 0; i < t.waypoints.size(); ++i) {
        EXPECT_EQ(t.waypoints[i].index, static_cast<int>(i));
        const auto& a = t.waypoints[i].position;
        const auto& b = t.waypoints[(i + 1) % t.waypoints.size()].position;
        EXPECT_GE(std::fabs(b.x - a.x), 0.01f) << "segment " << i;
        if (i > 0) {
            EXPECT_GT(t.waypoints[i].distance, t.waypoints[i - 1].distance);
        }
    }
}

TEST(TrackBake, StraightAlongZKeepsTheLookupOffTheAxis) {
    // The stadium's straights run exactly along Z: the baked waypoints must not.
    const BakedTrack t = BakeTrack(StadiumDef(600, 30));
    for (std::size_t i = 0; i < t.waypoints.size(); ++i) {
        const auto& a = t.waypoints[i].position;
        const auto& b = t.waypoints[(i + 1) % t.waypoints.size()].position;
        EXPECT_GE(std::fabs(b.x - a.x), 0.01f) << "segment " << i;
    }
    // Corners get closer waypoints than the straights.
    float straightGap = 0, cornerGap = 1e9f;
    for (std::size_t i = 0; i + 1 < t.waypoints.size(); ++i) {
        const float gap = t.waypoints[i + 1].distance - t.waypoints[i].distance;
        const float z = t.waypoints[i].position.z;
        if (std::fabs(z) < 250)
            straightGap = std::max(straightGap, gap);
        else if (std::fabs(z) > 305)
            cornerGap = std::min(cornerGap, gap);
    }
    EXPECT_LT(cornerGap, straightGap);
}

TEST(TrackBake, LightsAndSignsFollowTheCorners) {
    // A stadium with 40 m corners after 800 m of straight: green on the straight, then a
    // staircase of slower classes down to red before the corner, and a sharp right sign.
    const BakedTrack t = BakeTrack(StadiumDef(1600, 40));
    const auto at = [&](float d) {
        return *std::min_element(t.waypoints.begin(), t.waypoints.end(), [&](const auto& a, const auto& b) {
            return std::fabs(a.distance - d) < std::fabs(b.distance - d);
        });
    };
    EXPECT_EQ(at(20).light, Waypoint::LIGHT::Green); // middle of the straight
    EXPECT_EQ(at(20).sign, Waypoint::SIGN::None);
    EXPECT_EQ(at(820).light, Waypoint::LIGHT::Red); // in the corner
    EXPECT_EQ(at(730).light, Waypoint::LIGHT::Red); // braking ahead of it
    EXPECT_EQ(at(740).sign, Waypoint::SIGN::SharpRight);
    // Along the straight the class never gets faster towards the corner, and every class
    // appears: the riders brake in steps.
    std::vector<int> seen;
    for (const BakedWaypoint& w : t.waypoints) {
        if (w.distance < 20 || w.distance > 800)
            continue;
        if (!seen.empty()) {
            EXPECT_GE(static_cast<int>(w.light), seen.back()) << "at " << w.distance << " m";
        }
        seen.push_back(static_cast<int>(w.light));
    }
    for (int c = 0; c < 4; ++c)
        EXPECT_NE(std::find(seen.begin(), seen.end(), c), seen.end()) << "class " << c;
    EXPECT_EQ(LightForRadius(60), Waypoint::LIGHT::Red);
    EXPECT_EQ(LightForRadius(200), Waypoint::LIGHT::Orange);
    EXPECT_EQ(LightForRadius(400), Waypoint::LIGHT::Yellow);
    EXPECT_EQ(LightForRadius(2000), Waypoint::LIGHT::Green);
}

TEST(TrackBake, GridSlotsAreBehindTheStartLineOnTheRoad) {
    const BakedTrack t = BakeTrack(StadiumDef(600, 120));
    ASSERT_EQ(t.grid.slots.size(), 20u);
    // The stadium starts at the middle of the straight along +Z at x = 0.
    for (std::size_t j = 0; j < t.grid.slots.size(); ++j) {
        const glm::vec3& s = t.grid.slots[j];
        EXPECT_LT(s.z, 0) << j;
        EXPECT_NEAR(s.x, j % 2 == 0 ? -2.0f : 2.0f, 0.05f) << j; // 4 m apart, either side
        EXPECT_NEAR(s.z, -6 - 3.5f * static_cast<float>(j), 0.6f) << j;
        EXPECT_TRUE(IsOnRoad(t, s)) << j;
    }
    // The grid faces the direction of travel.
    EXPECT_NEAR((t.grid.rotation * glm::vec3(0, 0, 1)).z, 1, 1e-3f);
}
