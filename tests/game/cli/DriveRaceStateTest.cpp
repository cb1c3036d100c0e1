// The race as the drive protocol reports it, on a headless race stepped through its phases.
#include "game/cli/DriveState.h"
#include "game/mission/HeadlessRace.h"

#include "engine/app/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace {

// Calls the protocol's state functions directly, without starting the game binary, and compares
// them with the race object they describe.
TEST(DriveRaceState, ReportsEachPhaseOfARace) {
    HeadlessRaceOptions options;
    options.MissionUID = 0;
    options.LapCount = 1;
    options.Autopilot = true;
    HeadlessRace race(options);
    // Without a race the phase is an empty string and the state's race entry is null, and both
    // must agree.
    EXPECT_EQ(drive::RacePhase(), "") << "no race before its scene is prepared";
    EXPECT_TRUE(drive::StateJson(race.world())["race"].is_null());

    race.Prepare();
    EXPECT_EQ(drive::RacePhase(), "intro");
    const auto intro = drive::StateJson(race.world())["race"];
    EXPECT_EQ(intro["mission"], 0);
    EXPECT_EQ(intro["laps"], 1);
    EXPECT_EQ(intro["lap"], 1);
    EXPECT_EQ(intro["bikes"], 3) << "the player and the row's two computer bikes";
    EXPECT_EQ(intro["seconds"], 0.0);

    MissionManager::StartMission(); // the start button
    race.runner().RunFrame();
    EXPECT_EQ(drive::RacePhase(), "countdown");
    race.Start();
    EXPECT_EQ(drive::RacePhase(), "racing");
    // Rides on far enough for the race clock to pass 5 s. The place must then lie within the field
    // of three bikes.
    for (int i = 0; i < 300; ++i)
        race.StepFrame();
    const auto racing = drive::StateJson(race.world())["race"];
    EXPECT_GT(racing["seconds"].get<double>(), 5.0);
    EXPECT_GE(racing["place"].get<int>(), 1);
    EXPECT_LE(racing["place"].get<int>(), 3);

    // StepFrame may also end the loop by returning false, so the assertion below has to tell a
    // finished race from one that stopped early.
    while (race.StepFrame() && !race.mission().Finished) {
    }
    ASSERT_TRUE(race.mission().Finished);
    // Each StateJson result is a snapshot, so the state is read again after the finish.
    const auto finished = drive::StateJson(race.world())["race"];
    EXPECT_EQ(finished["phase"], "finished");
    EXPECT_EQ(finished["lap"], 1) << "the lap count never passes the laps";
    EXPECT_EQ(finished["place"], race.mission().FinalPlayerPos.Get());
    EXPECT_NEAR(finished["seconds"].get<double>(), race.mission().TotTime, 1e-3);
}

} // namespace
