// Races nobody rides well: the player's bike with no input (full throttle, no steering) and
// with random hands, on every built-in track. Each race ends within its time limit with the
// player last, every bike is put back when it leaves the road, and no bike is ever seen
// below the baked road or beyond its walls. Positions are checked every frame against the
// track's corridor; the lap times add up to the race time. A bike off the road is not
// looked up on the path until it is back (no "No WayPoint Detected" for it).
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/mission/RaceScenes.h"
#include "game/ride/Bike.h"
#include "game/tracks/BakedTrack.h"
#include "game/tracks/TrackCorridor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

int MissionOnScene(int scene) {
    for (const CommonDB::MissionData& m : CommonDB::Missions)
        if (m.SceneNo == scene)
            return m.UID;
    return -1;
}

struct Worst {
    float depth = 0;   // deepest below the road surface, metres
    float outside = 0; // farthest beyond a wall's road side face, metres
};

void RaceBadly(int scene, bool randomInput) {
    HeadlessRace::PrepareEnvironment();
    const int uid = MissionOnScene(scene);
    ASSERT_GE(uid, 0);
    HeadlessRaceOptions options;
    options.MissionUID = uid;
    options.Seed = 77 + static_cast<std::uint64_t>(scene);
    options.RandomInput = randomInput;
    options.LapCount = 1;
    options.UntilAllFinished = false;
    engine::ScopedLogCapture log;
    HeadlessRace race(options);
    race.Start();
    const TrackCorridor corridor(BakedRaceTrack(scene));
    const float wall = corridor.track().barrierThickness;
    std::vector<int> hints(race.mission().Bikes.size(), -1);
    Worst worst;
    while (race.StepFrame()) {
        const auto& bikes = race.mission().Bikes;
        for (std::size_t i = 0; i < bikes.size(); ++i) {
            const TrackCorridor::Place p = corridor.Locate(bikes[i]->transform().position(), hints[i]);
            hints[i] = p.sample;
            worst.depth = std::max(worst.depth, -p.height);
            worst.outside = std::max(worst.outside, std::fabs(p.lateral) - p.EdgeOnSide());
        }
    }
    const HeadlessRaceResult r = race.Result();
    SCOPED_TRACE("track " + std::to_string(scene) + (randomInput ? ", random hands" : ", no input"));
    EXPECT_TRUE(r.Finished) << "after " << r.SimulatedSeconds << " s of " << race.maxSeconds();
    EXPECT_EQ(r.FinalPlace, static_cast<int>(r.Bikes.size())) << "the player is not last";
    EXPECT_GT(r.Bikes.front().Recoveries, 0);
    EXPECT_LT(worst.depth, 1.0f) << "a bike below the road";
    EXPECT_LT(worst.outside, wall) << "a bike through a wall";
    // The race clock and the laps agree, and the player's finish is the race's end.
    const double laps = std::accumulate(r.LapTimes.begin(), r.LapTimes.end(), 0.0);
    EXPECT_NEAR(laps, r.TotalTime, 1e-3);
    EXPECT_NEAR(r.Bikes.front().FinishTime, r.TotalTime, 1e-3);
    EXPECT_EQ(log.Count("No WayPoint Detected"), 0u);
}

class RaceRecovery : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(RaceRecovery, NoInputAndRandomHandsFinishLastInsideTheWalls) {
    RaceBadly(GetParam(), false);
    RaceBadly(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceRecovery, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The finish hands over: the race goes to the ending section with the reason, the player's bike
// rides on under the computer driver with its race's laps and kilometres kept.
TEST(RaceFinish, ThePlayersBikeRidesOnUnderTheComputerDriverIntoTheEndingSection) {
    HeadlessRace::PrepareEnvironment();
    std::vector<std::pair<SECTION, std::string>> sections;
    auto saved = MissionManager::OnGoToSection;
    MissionManager::OnGoToSection = [&](SECTION s, const std::string& data) {
        sections.emplace_back(s, data);
        return false;
    };
    HeadlessRaceOptions options;
    options.MissionUID = MissionOnScene(1);
    options.LapCount = 1;
    options.UntilAllFinished = false;
    HeadlessRace race(options);
    const HeadlessRaceResult r = race.Run();
    ASSERT_TRUE(r.Finished);
    Bike& player = *race.mission().PlayerBike;
    EXPECT_EQ(player.AIMode, AI_MODE::AI);
    EXPECT_EQ(player.LapNo, 2) << "the finished race's lap stays";
    const float milage = player.Milage;
    EXPECT_GT(milage, 0.9f * r.TrackLengthM / 1000.0f);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.back().first, SECTION::MissionEnding);
    EXPECT_EQ(sections.back().second, "1");
    const glm::vec3 at = player.transform().position();
    race.runner().RunSeconds(5.0);
    EXPECT_GT(glm::distance(player.transform().position(), at), 50.0f) << "the bike rides on";
    EXPECT_GT(player.Milage, milage);
    MissionManager::OnGoToSection = saved;
}
