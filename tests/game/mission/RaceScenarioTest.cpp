// Whole races on every built-in track, one mission of each bike class, the player's bike on
// the computer driver: every bike completes its laps, needs at most one recovery per lap on
// average, and the field spreads out. Under the sanitizers (or with MC_SCENARIO_QUICK set)
// each track runs one class, rotating over the tracks, for one lap.
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/RaceScenes.h"
#include "game/tracks/BakedTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool QuickRun() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return std::getenv("MC_SCENARIO_QUICK") != nullptr;
#endif
}

// A mission of `klass`, preferably one raced on `scene`; the first of the class otherwise
// (then raced on `scene` instead of its own).
int MissionOfClass(const std::string& klass, int scene) {
    int first = -1;
    for (const CommonDB::MissionData& m : CommonDB::Missions) {
        if (m.Class != klass)
            continue;
        if (m.SceneNo == scene)
            return m.UID;
        if (first < 0)
            first = m.UID;
    }
    return first;
}

class RaceScenario : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(RaceScenario, EveryBikeCompletesItsLaps) {
    const int scene = GetParam();
    HeadlessRace::PrepareEnvironment();
    std::vector<std::string> classes = {"C", "B", "A", "S", "SS"};
    if (QuickRun())
        classes = {classes[static_cast<std::size_t>(scene) % classes.size()]};
    for (const std::string& klass : classes) {
        const int uid = MissionOfClass(klass, scene);
        ASSERT_GE(uid, 0) << "no mission of class " << klass;
        HeadlessRaceOptions options;
        options.MissionUID = uid;
        options.SceneNo = scene;
        options.Seed = 1000 + static_cast<std::uint64_t>(scene);
        options.Autopilot = true;
        if (QuickRun())
            options.LapCount = 1;
        HeadlessRace race(options);
        const HeadlessRaceResult r = race.Run();
        SCOPED_TRACE("track " + std::to_string(scene) + ", class " + klass + ", mission " +
                     std::to_string(uid));

        EXPECT_TRUE(r.Finished) << "the player's race did not end";
        ASSERT_GE(r.Bikes.size(), 3u);
        double first = 1e9, last = 0;
        int recoveries = 0;
        for (const RaceBikeResult& b : r.Bikes) {
            SCOPED_TRACE(b.Name);
            EXPECT_EQ(b.Laps, r.LapCount) << "after " << r.SimulatedSeconds << " s";
            EXPECT_LE(b.Recoveries, b.Laps) << "more than one recovery per lap";
            EXPECT_GE(b.DistanceKm, r.LapCount * r.TrackLengthM / 1000.0 * 0.9);
            recoveries += b.Recoveries;
            if (b.Finished) {
                first = std::min(first, b.FinishTime);
                last = std::max(last, b.FinishTime);
            }
        }
        // The field spreads out: it does not cross the line as one bunch. The computer bikes
        // all ride one type at one level and the player rides it too, and a bike that closes
        // up on another brakes for it (avoidance): a field of equals may finish nose to tail,
        // a second or less apart, and two bikes may cross in the same frame.
        const double spread = last - first;
        EXPECT_GE(spread, 0.25) << "the field stayed bunched";

        std::cout << "[ race    ] track " << scene << " class " << klass << " mission " << uid << ": "
                  << r.Bikes.size() << " bikes, " << r.LapCount << " laps of " << r.TrackLengthM
                  << " m, winner " << first << " s, spread " << spread << " s, recoveries/lap "
                  << static_cast<double>(recoveries) / (r.Bikes.size() * std::max(r.LapCount, 1))
                  << ", player place " << r.FinalPlace << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceScenario, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });
