// The posts and spectators beside every built-in track: where the baked road says, the same
// each time, all beyond the outer edge (the wall where there is one) and on the ground there,
// the posts never farther apart than their spacing and a sample.
#include "game/visuals/RoadsideSpots.h"
#include "game/tracks/BakedTrack.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackCorridor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(RoadsideSpots, EveryTrackHasPostsAndCrowdsOutsideItsWallsOnTheGround) {
    for (int scene = 1; scene <= BuiltinTrackCount; ++scene) {
        SCOPED_TRACE("track " + std::to_string(scene));
        const auto track = std::make_shared<BakedTrack>(BakeTrack(LoadBuiltinTrack(scene)));
        const std::vector<RoadsideSpot> spots = RoadsideSpots(*track);
        const std::vector<RoadsideSpot> again = RoadsideSpots(*track);
        ASSERT_EQ(spots.size(), again.size());
        const TrackCorridor corridor(track);
        int posts = 0, crowds = 0, hint = -1;
        float lastPost = -1.0f, widestGap = 0.0f;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const RoadsideSpot& s = spots[i];
            EXPECT_EQ(s.position, again[i].position);
            const TrackCorridor::Place p = corridor.Locate(s.position, hint);
            hint = p.sample;
            EXPECT_GT(std::fabs(p.lateral), p.EdgeOnSide() + 0.5f) << "inside the road or its walls at " << i;
            EXPECT_LT(std::fabs(p.height), 1.0f) << "off the ground at " << i;
            if (s.kind == RoadsideSpot::Kind::Post) {
                ++posts;
                if (lastPost >= 0.0f)
                    widestGap = std::max(widestGap, p.distance - lastPost);
                lastPost = p.distance;
            } else {
                ++crowds;
            }
        }
        EXPECT_GT(posts, static_cast<int>(track->length / RoadsidePostSpacing)); // both sides
        EXPECT_GT(crowds, 0);
        EXPECT_LT(widestGap, RoadsidePostSpacing + 6.0f);
    }
}
