// A baked track built into a world: the path, its waypoints, lanes and grid as the race uses
// them, the meshes, and the intro camera's anchor.
#include "TrackFixtures.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/db/CommonDB.h"
#include "game/tracks/RefPoint.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackBuilder.h"
#include "game/tracks/TrackCheck.h"
#include "game/tracks/TrackLayers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<const BakedTrack> Circle() {
    return std::make_shared<const BakedTrack>(BakeTrack(trackfix::CircleDef(300, 24, 12)));
}

} // namespace

TEST(TrackBuilder, BuildsThePathTheRaceReads) {
    engine::World world;
    const auto baked = Circle();
    const TrackScene s = BuildTrack(world, baked);
    world.RunPendingStarts();

    ASSERT_EQ(PathAI::Me, s.path);
    const std::size_t n = baked->waypoints.size();
    ASSERT_EQ(s.waypoints.size(), n);
    ASSERT_EQ(s.path->Waypoints.size(), n + 1); // closed at start
    EXPECT_EQ(s.path->Waypoints.back(), s.waypoints.front());
    EXPECT_FLOAT_EQ(s.path->PathWidth, baked->PathWidth);
    EXPECT_FLOAT_EQ(s.path->TotalMilage, baked->length);
    for (std::size_t i = 0; i < n; ++i) {
        const Waypoint& w = *s.waypoints[i];
        EXPECT_EQ(w.Index, static_cast<int>(i));
        EXPECT_EQ(w.Path, s.path);
        ASSERT_EQ(w.Positions.size(), static_cast<std::size_t>(s.path->WaypointPositionCnt));
        // Lane 0 on the right, the middle lane on the waypoint, the last on the left; all on the road.
        const glm::vec3 right = w.transform().right();
        EXPECT_NEAR(glm::dot(w.Positions.front() - w.transform().position(), right), s.path->WaypointWidth,
                    1e-3f);
        EXPECT_NEAR(glm::dot(w.Positions.back() - w.transform().position(), right), -s.path->WaypointWidth,
                    1e-3f);
        for (const glm::vec3& lane : w.Positions)
            EXPECT_TRUE(IsOnRoad(*baked, lane));
        // The wanted speed follows the light class (a 300 m circle is a yellow corner all round).
        EXPECT_EQ(w.Light, Waypoint::LIGHT::Yellow);
        EXPECT_FLOAT_EQ(w.DesSpeed, CommonDB::YellowLightSpeed);
    }

    ASSERT_EQ(s.path->StartPosition, s.grid);
    ASSERT_EQ(s.grid->Positions.size(), baked->grid.slots.size());
    for (std::size_t j = 0; j < baked->grid.slots.size(); ++j)
        EXPECT_NEAR(glm::distance(s.grid->Positions[j], baked->grid.slots[j]), 0, 1e-3f) << j;

    ASSERT_EQ(s.checkpoints.size(), baked->checkpoints.size());
    EXPECT_EQ(s.checkpoints[0].object->name(), "CheckPoint 0");
    EXPECT_EQ(s.checkpoints[0].object->transform().parent(), &s.root->transform());

    EXPECT_TRUE(s.road->CompareTag("Road"));
    EXPECT_EQ(s.road->layer(), TrackLayers::Road);
    EXPECT_FALSE(s.verge->CompareTag("Road"));
    EXPECT_FALSE(s.runoff->CompareTag("Road"));
    EXPECT_TRUE(s.barrier->CompareTag("Barrier"));
    EXPECT_EQ(s.road->GetComponent<TrackMeshFilter>()->Mesh, &baked->road);
    ASSERT_NE(s.road->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(s.road->GetComponent<engine::MeshCollider>()->triangleCount(), baked->road.triangleCount());
    EXPECT_EQ(s.barrier->GetComponent<engine::MeshCollider>()->triangleCount(),
              baked->barrier.triangleCount());
    auto* trigger = s.checkpoints[0].object->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(trigger->size(), baked->checkpoints[0].size);
    EXPECT_NE(s.radarRef1->GetComponent<RefPoint>(), nullptr);
    EXPECT_EQ(s.root->GetComponent<TrackInfo>()->Track, baked);
}

TEST(TrackBuilder, SegmentLookupFollowsABikeRoundTheCircle) {
    engine::World world;
    const auto baked = Circle();
    const TrackScene s = BuildTrack(world, baked);
    world.RunPendingStarts();
    const std::size_t n = s.waypoints.size();
    // Mid-way along each segment, on the centre line and 4 m to either side of it.
    for (std::size_t i = 0; i < n; ++i) {
        const BakedWaypoint& a = baked->waypoints[i];
        const BakedWaypoint& b = baked->waypoints[(i + 1) % n];
        const glm::vec3 mid = (a.position + b.position) * 0.5f;
        const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), b.position - a.position));
        for (float side : {-4.0f, 0.0f, 4.0f}) {
            Waypoint* cur = nullptr;
            Waypoint* nxt = nullptr;
            s.path->NextWaypoint(mid + across * side, cur, nxt);
            ASSERT_NE(cur, nullptr) << "segment " << i << " side " << side;
            EXPECT_EQ(cur->Index, static_cast<int>(i)) << "side " << side;
            EXPECT_EQ(nxt->Index, static_cast<int>((i + 1) % n)) << "side " << side;
        }
    }
    // A bike put back on the track goes to the nearest waypoint.
    const glm::vec3 off = baked->waypoints[7].position + glm::vec3(0, 0.5f, 0);
    EXPECT_EQ(s.path->NearestWaypoint(off), s.waypoints[7]);
}

TEST(TrackBuilder, IntroAnchorGlidesThroughTheKeys) {
    TrackDef def = trackfix::CircleDef(300);
    def.intro = {{0, 100, 10, 8, 0}, {3, 50, -6, 4, 0}, {6, 1800, 5, 3, 10}};
    const auto baked = std::make_shared<const BakedTrack>(BakeTrack(def));
    EXPECT_FLOAT_EQ(baked->StartAnimLength, 6);
    TrackIntroAnimation anim;
    anim.Keys = baked->intro;
    glm::vec3 p;
    glm::quat q;
    for (std::size_t k = 0; k < 3; ++k) {
        anim.Sample(baked->intro[k].time, p, q);
        EXPECT_NEAR(glm::distance(p, baked->intro[k].position), 0, 1e-3f) << k;
    }
    anim.Sample(99, p, q);
    EXPECT_NEAR(glm::distance(p, baked->intro.back().position), 0, 1e-3f);
    // The first key looks at the start line from 8 m up: its forward axis points down and along.
    const glm::vec3 look = baked->intro[0].rotation * glm::vec3(0, 0, 1);
    const glm::vec3 toStart =
        glm::normalize(baked->centreLine.front().position + glm::vec3(0, 1, 0) - baked->intro[0].position);
    EXPECT_GT(glm::dot(look, toStart), 0.999f);
}
