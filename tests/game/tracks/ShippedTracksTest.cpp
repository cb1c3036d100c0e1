// The eight tracks that ship: each reads, bakes, passes the content check, matches its race
// scene's length and width in the built-in database, and has the character it is made for.
#include "game/db/CommonDB.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackCheck.h"
#include "game/tracks/TrackReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string TrackPath(int scene) {
    return std::string(MC_SOURCE_DIR) + "/content/tracks/level" + std::to_string(scene) + ".track";
}

class ShippedTrack : public testing::TestWithParam<int> {};

// Longest stretch (metres) whose curvature stays below 1/1000 per metre: a straight.
float LongestStraight(const BakedTrack& t) {
    float best = 0, run = 0;
    for (std::size_t i = 0; i < 2 * t.centreLine.size(); ++i) {
        const TrackSample& s = t.centreLine[i % t.centreLine.size()];
        const TrackSample& n = t.centreLine[(i + 1) % t.centreLine.size()];
        run = std::fabs(s.curvature) < 1e-3f ? run + glm::distance(s.position, n.position) : 0;
        best = std::max(best, std::min(run, t.length));
    }
    return best;
}

// Corners tighter than `radius`: stretches where the radius stays below it.
int CornersTighterThan(const BakedTrack& t, float radius) {
    int count = 0;
    bool inside = false;
    for (const TrackSample& s : t.centreLine) {
        const bool tight = std::fabs(s.curvature) * radius > 1;
        if (tight && !inside)
            ++count;
        inside = tight;
    }
    return count;
}

} // namespace

TEST_P(ShippedTrack, BakesAndPassesTheCheck) {
    const int scene = GetParam();
    const TrackDef def = ReadTrackFile(TrackPath(scene));
    EXPECT_EQ(def.scene, scene);
    const BakedTrack t = BakeTrack(def);
    const TrackCheckReport report = CheckTrack(t);
    for (const TrackProblem& p : report.problems)
        EXPECT_FALSE(p.error) << def.source << ": " << p.code << ": " << p.message;
    EXPECT_TRUE(report.ok());

    // The built-in copy is the same file.
    std::ifstream in(TrackPath(scene), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(BuiltinTrackText(scene) == text.str()) << "the built-in copy is out of date: rebuild";

    // At least 20 grid slots on the road for fields of 20 bikes.
    EXPECT_GE(t.grid.StartPosCount, 20);
    for (const glm::vec3& slot : t.grid.slots)
        EXPECT_TRUE(IsOnRoad(t, slot));

    // Meshes are well formed and tagged.
    for (const TrackMesh* m : {&t.road, &t.verge, &t.runoff, &t.barrier}) {
        ASSERT_FALSE(m->indices.empty()) << m->tag;
        EXPECT_EQ(m->indices.size() % 3, 0u) << m->tag;
        EXPECT_LT(*std::max_element(m->indices.begin(), m->indices.end()), m->vertices.size()) << m->tag;
    }
    EXPECT_EQ(t.road.tag, "Road");
    EXPECT_NE(t.verge.tag, "Road");
    EXPECT_NE(t.runoff.tag, "Road");
    EXPECT_NE(t.road.layer, t.verge.layer);

    // The radar picture shows the road, and the start lies inside it.
    int opaque = 0;
    for (std::size_t i = 3; i < t.radar.rgba.size(); i += 4)
        opaque += t.radar.rgba[i] != 0;
    EXPECT_GT(opaque, 500);
    const glm::vec3 start = t.centreLine.front().position;
    const float sx = (t.radar.RefPoses.z - t.radar.RefPoses.x) / (t.radar.RadarRef2.x - t.radar.RadarRef1.x);
    const float sz = (t.radar.RefPoses.w - t.radar.RefPoses.y) / (t.radar.RadarRef2.z - t.radar.RadarRef1.z);
    const int px = static_cast<int>(t.radar.RefPoses.x + sx * (start.x - t.radar.RadarRef1.x));
    const int py = static_cast<int>(t.radar.RefPoses.y + sz * (start.z - t.radar.RadarRef1.z));
    ASSERT_TRUE(px >= 0 && px < t.radar.width && py >= 0 && py < t.radar.height);
    EXPECT_NE(t.radar.rgba[(static_cast<std::size_t>(py) * 256 + static_cast<std::size_t>(px)) * 4 + 3], 0);

    // The intro has a length, and the path enough waypoints to follow the corners.
    EXPECT_GT(t.StartAnimLength, 0);
    EXPECT_GE(t.waypoints.size(), 60u);
}

TEST_P(ShippedTrack, MatchesItsSceneInTheDatabase) {
    CommonDB::ResetToBuiltIns();
    std::ifstream db(std::string(MC_SOURCE_DIR) + "/content/db/CommonDB.info", std::ios::binary);
    std::ostringstream doc;
    doc << db.rdbuf();
    ASSERT_TRUE(CommonDB::LoadInfo(doc.str()));
    const int scene = GetParam();
    const BakedTrack t = BakeTrack(LoadBuiltinTrack(scene));
    int rows = 0;
    for (const CommonDB::MissionData& m : CommonDB::Missions) {
        if (m.SceneNo != scene)
            continue;
        ++rows;
        EXPECT_NEAR(t.length, m.Length * 1000, m.Length * 1000 * 0.03) << m.Name;
        EXPECT_FLOAT_EQ(t.minWidth, m.Width) << m.Name;
        EXPECT_FLOAT_EQ(t.maxWidth, m.Width) << m.Name;
    }
    EXPECT_GT(rows, 0) << "no mission races on scene " << scene;
    CommonDB::ResetToBuiltIns();
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedTrack, testing::Range(1, BuiltinTrackCount + 1));

TEST(ShippedTracks, EachHasItsCharacter) {
    std::vector<BakedTrack> t;
    for (int scene = 1; scene <= BuiltinTrackCount; ++scene)
        t.push_back(BakeTrack(LoadBuiltinTrack(scene)));
    auto heightRange = [](const BakedTrack& b) {
        auto [lo, hi] =
            std::minmax_element(b.centreLine.begin(), b.centreLine.end(),
                                [](const auto& a, const auto& c) { return a.position.y < c.position.y; });
        return hi->position.y - lo->position.y;
    };
    // Scene 1, city streets: tight square corners, nearly flat.
    EXPECT_GE(CornersTighterThan(t[0], 55), 5);
    EXPECT_LT(heightRange(t[0]), 10);
    // Scene 4, the mountain pass: real height changes and switchbacks.
    EXPECT_GT(heightRange(t[3]), 80);
    EXPECT_GE(CornersTighterThan(t[3], 60), 3);
    // Scene 5, technical: hairpins.
    EXPECT_GE(CornersTighterThan(t[4], 50), 3);
    // Scene 6, the highway: a long straight and no tight corner.
    EXPECT_GT(LongestStraight(t[5]), 800);
    EXPECT_EQ(CornersTighterThan(t[5], 110), 0);
    // Scene 7, the volcano: the biggest climb.
    EXPECT_GT(heightRange(t[6]), 100);
    // Scene 8: a long straight too.
    EXPECT_GT(LongestStraight(t[7]), 700);
    // Scenes get longer from 1 to 8.
    for (std::size_t i = 1; i < t.size(); ++i)
        EXPECT_GT(t[i].length, t[i - 1].length);
}
