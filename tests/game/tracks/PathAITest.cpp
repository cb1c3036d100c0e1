// The track path: closing of the loop, the segment lookup, the nearest waypoint, lanes, grid
// slots and wanted speeds, on small hand-placed paths.
#include "TrackFixtures.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"

#include <gtest/gtest.h>

using trackfix::PathFixture;

namespace {

// The game's error log only speaks while a game manager's debug level allows it.
struct GameLogOn {
    DebugMODE mode = DebugMODE::DefaultDebug;
    GameLogOn() { ZorvanDebug::GameManagerDebugMode = &mode; }
    ~GameLogOn() { ZorvanDebug::GameManagerDebugMode = nullptr; }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A, B, C: a triangle, driven A -> B -> C -> A. No segment runs along the Z axis.
const std::vector<glm::vec3> Triangle = {{0, 0, 0}, {50, 0, 40}, {100, 0, -10}};

} // namespace

TEST(PathAI, ThreeWaypointsCloseTheLoopAndTheLastSegmentLeadsToIndexZero) {
    PathFixture f(Triangle);
    ASSERT_EQ(f.path->Waypoints.size(), 4u);
    EXPECT_EQ(f.path->Waypoints[3], f.waypoints[0]);
    EXPECT_EQ(PathAI::Me, f.path);

    Waypoint* cur = nullptr;
    Waypoint* nxt = nullptr;
    f.path->NextWaypoint({50, 0, -5}, cur, nxt); // half way from C back to A
    EXPECT_EQ(cur, f.waypoints[2]);
    EXPECT_EQ(nxt, f.waypoints[0]);
    EXPECT_EQ(nxt->Index, 0);
}

TEST(PathAI, SegmentLookupOnThreeWaypoints) {
    PathFixture f(Triangle);
    struct Case {
        const char* what;
        glm::vec3 at;
        int cur, nxt; // -1: no match, the references keep their values
    };
    const Case cases[] = {
        {"middle of A-B", {25, 0, 20}, 0, 1},
        {"on A-B, 4 m to its side (inside the 5 m half corridor)", {25 + 2.5f, 0, 20 - 3.12f}, 0, 1},
        {"middle of B-C", {75, 0, 15}, 1, 2},
        {"within 1 m of B while still short of it on A-B", {49.5f, 0, 39.5f}, 1, 2},
        {"within 1 m of A (the first match of the list wins)", {0.3f, 0, 0.2f}, 0, 1},
        {"3D distance counts for the waypoint radius: 0.5 m above B", {50, 0.5f, 40}, 1, 2},
        {"far from every segment", {50, 0, 200}, -1, -1},
        {"on the line of A-B but beyond A", {-20, 0, -16}, -1, -1},
    };
    for (const Case& c : cases) {
        Waypoint* keepCur = f.waypoints[2];
        Waypoint* keepNxt = f.waypoints[1];
        Waypoint* cur = keepCur;
        Waypoint* nxt = keepNxt;
        f.path->NextWaypoint(c.at, cur, nxt);
        if (c.cur < 0) {
            EXPECT_EQ(cur, keepCur) << c.what;
            EXPECT_EQ(nxt, keepNxt) << c.what;
        } else {
            EXPECT_EQ(cur, f.waypoints[static_cast<std::size_t>(c.cur)]) << c.what;
            EXPECT_EQ(nxt, f.waypoints[static_cast<std::size_t>(c.nxt)]) << c.what;
        }
    }
}

TEST(PathAI, NoMatchIsLoggedAndKeepsTheWaypoints) {
    GameLogOn on;
    engine::ScopedLogCapture log;
    PathFixture f(Triangle);
    Waypoint* cur = f.waypoints[1];
    Waypoint* nxt = f.waypoints[2];
    f.path->NextWaypoint({500, 0, 500}, cur, nxt);
    EXPECT_EQ(cur, f.waypoints[1]);
    EXPECT_EQ(nxt, f.waypoints[2]);
    EXPECT_EQ(log.Count("No WayPoint Detected"), 1u);
    EXPECT_EQ(log.Count("DX Must Not be near zero"), 0u);
    // The quiet lookup: the same answer, no log.
    EXPECT_FALSE(f.path->FindSegment({500, 0, 500}, cur, nxt));
    EXPECT_EQ(cur, f.waypoints[1]);
    EXPECT_TRUE(f.path->FindSegment({25, 0, 20}, cur, nxt));
    EXPECT_EQ(cur, f.waypoints[0]);
    EXPECT_EQ(nxt, f.waypoints[1]);
    EXPECT_EQ(log.Count("No WayPoint Detected"), 1u);
}

TEST(PathAI, FlatStraightAlongXFindsTheSegmentByPosition) {
    // Waypoints every 10 m along +X with a slight rise in Z, so no segment runs along Z.
    std::vector<glm::vec3> pts;
    for (int i = 0; i < 10; ++i)
        pts.push_back({10.0f * static_cast<float>(i), 0, 0.5f * static_cast<float>(i)});
    // Two waypoints well away from the straight close the loop.
    pts.push_back({130, 0, 70});
    pts.push_back({-40, 0, 70});
    PathFixture f(pts, 12);
    for (int i = 0; i < 9; ++i) {
        for (float side : {-5.5f, 0.0f, 5.5f}) {
            const glm::vec3 at(10.0f * static_cast<float>(i) + 5, 0,
                               0.5f * static_cast<float>(i) + 0.25f + side);
            Waypoint* cur = nullptr;
            Waypoint* nxt = nullptr;
            f.path->NextWaypoint(at, cur, nxt);
            ASSERT_NE(cur, nullptr) << "segment " << i << " side " << side;
            EXPECT_EQ(cur->Index, i) << "side " << side;
            EXPECT_EQ(nxt->Index, i + 1) << "side " << side;
        }
        // Just outside the 6 m half corridor the segment no longer matches.
        const glm::vec3 outside(10.0f * static_cast<float>(i) + 5, 0, 0.5f * static_cast<float>(i) + 6.6f);
        Waypoint* cur = nullptr;
        Waypoint* nxt = nullptr;
        f.path->NextWaypoint(outside, cur, nxt);
        EXPECT_EQ(cur, nullptr) << "segment " << i;
    }
}

TEST(PathAI, SegmentAlongTheZAxisIsReportedOnEveryLookupThatReachesIt) {
    GameLogOn on;
    engine::ScopedLogCapture log;
    // A -> B runs exactly along Z; the lookup still works with the huge slope where dx is tiny.
    PathFixture f({{0, 0, 0}, {0.001f, 0, 50}, {40, 0, 25}});
    Waypoint* cur = nullptr;
    Waypoint* nxt = nullptr;
    f.path->NextWaypoint({2, 0, 25}, cur, nxt);
    EXPECT_EQ(cur, f.waypoints[0]);
    EXPECT_EQ(nxt, f.waypoints[1]);
    EXPECT_EQ(log.Count("DX Must Not be near zero"), 1u);
}

TEST(PathAI, NearestWaypointTakesTheFirstOfEquallyNearOnes) {
    PathFixture f({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    // After Start the first waypoint is listed twice; it is found at its first entry.
    EXPECT_EQ(f.path->NearestWaypoint({1, 0, 1}), f.waypoints[0]);
    EXPECT_EQ(f.path->NearestWaypoint({5, 0, 0}), f.waypoints[0]); // equally near A and B
    EXPECT_EQ(f.path->NearestWaypoint({10, 0, 6}), f.waypoints[2]);
    // Beyond the 10,000,000 squared-metre start value nothing is taken.
    EXPECT_EQ(f.path->NearestWaypoint({5000, 0, 0}), nullptr);

    PathAI empty;
    EXPECT_EQ(empty.NearestWaypoint({0, 0, 0}), nullptr);
}

TEST(PathAI, LightClassDecidesTheWantedSpeed) {
    using L = Waypoint::LIGHT;
    PathFixture f(Triangle, 10, {L::Red, L::Orange, L::Yellow});
    // A fourth, green waypoint authored with a speed of its own.
    EXPECT_FLOAT_EQ(f.waypoints[0]->DesSpeed, CommonDB::RedLightSpeed);
    EXPECT_FLOAT_EQ(f.waypoints[1]->DesSpeed, CommonDB::OrangeLightSpeed);
    EXPECT_FLOAT_EQ(f.waypoints[2]->DesSpeed, CommonDB::YellowLightSpeed);

    engine::World world;
    auto& root = world.CreateObject("Path");
    root.SetActive(false);
    auto& w = world.CreateObject("W", &root).AddComponent<Waypoint>();
    w.DesSpeed = 12;
    w.Light = L::Green;
    auto& red = world.CreateObject("R", &root).AddComponent<Waypoint>();
    red.DesSpeed = 999;
    red.Light = L::Red;
    root.AddComponent<PathAI>().Waypoints = {&w, &red};
    root.SetActive(true);
    EXPECT_FLOAT_EQ(w.DesSpeed, CommonDB::GreenLightSpeed);
    EXPECT_FLOAT_EQ(red.DesSpeed, CommonDB::RedLightSpeed);
}

TEST(PathAI, LanesRunFromTheRightToTheLeftOfEachWaypoint) {
    struct Case {
        int count;
        float width;
        std::vector<float> across; // metres to the waypoint's right
    };
    const Case cases[] = {
        {5, 10, {10, 5, 0, -5, -10}},
        {2, 4, {4, -4}},
        {3, 3, {3, 0, -3}},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto& root = world.CreateObject("Path");
        auto& path = root.AddComponent<PathAI>();
        path.WaypointPositionCnt = c.count;
        path.WaypointWidth = c.width;
        // Facing +X, so its right is -Z.
        auto& go = world.CreateObject("W", &root);
        go.transform().SetPositionAndRotation({100, 2, 50}, trackfix::FacingAlong({1, 0, 0}));
        auto& w = go.AddComponent<Waypoint>();
        world.RunPendingStarts();
        ASSERT_EQ(w.Positions.size(), c.across.size());
        for (std::size_t j = 0; j < c.across.size(); ++j)
            ExpectNear(w.Positions[j], {100, 2, 50 - c.across[j]});
    }
}

TEST(PathAI, GridSlotsFormTwoStaggeredColumns) {
    engine::World world;
    auto& root = world.CreateObject("Path");
    auto& path = root.AddComponent<PathAI>();
    path.StartPosHW = {3, 12};
    path.StartPosCount = 6;
    auto& go = world.CreateObject("Grid", &root);
    auto& grid = go.AddComponent<StartPositions>();
    world.RunPendingStarts();
    const std::vector<glm::vec3> local = {{0, 0, 0}, {3, 0, 2}, {0, 0, 4}, {3, 0, 6}, {0, 0, 8}, {3, 0, 10}};
    ASSERT_EQ(grid.Positions.size(), local.size());
    for (std::size_t j = 0; j < local.size(); ++j)
        ExpectNear(grid.Positions[j], local[j]);

    // Moved and turned, the slots follow the grid's frame (facing -X: its right is +Z).
    go.transform().SetPositionAndRotation({10, 1, 20}, trackfix::FacingAlong({-1, 0, 0}));
    grid.CalcPos();
    for (std::size_t j = 0; j < local.size(); ++j)
        ExpectNear(grid.Positions[j], {10 - local[j].z, 1, 20 + local[j].x});
}

// A waypoint or a grid without its path is a wiring fault: a debug or sanitizer build stops
// there, a release build says so once and keeps no points.
TEST(PathAIDeathTest, WaypointOrGridWithoutAPathParentIsAWiringFault) {
    if (!engine::AssertsAbort())
        GTEST_SKIP() << "a release build carries on";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto lonely = [](bool grid) {
        engine::World world;
        if (grid)
            world.CreateObject("LonelyGrid").AddComponent<StartPositions>();
        else
            world.CreateObject("Lonely").AddComponent<Waypoint>();
        world.RunPendingStarts();
    };
    EXPECT_DEATH(lonely(false), "PathAI Parent is Absent! \\(.*Waypoint\\.cpp:[0-9]+");
    EXPECT_DEATH(lonely(true), "PathAI Parent is Absent! \\(.*StartPositions\\.cpp:[0-9]+");
}

TEST(PathAI, WaypointOrGridWithoutAPathParentKeepsNoPointsInRelease) {
    if (engine::AssertsAbort())
        GTEST_SKIP() << "a debug or sanitizer build aborts";
    engine::ResetAssertReports();
    engine::ScopedLogCapture log;
    engine::World world;
    auto& w = world.CreateObject("Lonely").AddComponent<Waypoint>();
    auto& w2 = world.CreateObject("Lonely 2").AddComponent<Waypoint>();
    auto& g = world.CreateObject("LonelyGrid").AddComponent<StartPositions>();
    world.RunPendingStarts();
    EXPECT_TRUE(w.Positions.empty());
    EXPECT_TRUE(w2.Positions.empty());
    EXPECT_TRUE(g.Positions.empty());
    // Once for the waypoints, once for the grid.
    EXPECT_EQ(log.Count("PathAI Parent is Absent!"), 2u);
}
