// The race lifecycle on a small square track: the start sequence's timings, the grid, the
// race clock and lap times, the race order, the finish, the last-lap message and a restart.
#include "MissionFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "game/analytics/ZorvanAnalytics.h"

#include <cmath>
#include <map>

namespace {

// Takes the mission manager through a race: preparation, the light sequence, the running clock,
// the finish and a restart. Most tests use the fixture's track; they set the mission row and grid
// size before Prepare, which loads the scene and creates the bikes. Tests of order and laps then
// freeze the bikes and set their state by hand, so that the results do not depend on riding. One
// frame is the unit of tolerance, because a change can only be seen after a whole frame.
constexpr double Frame = 1.0 / 60.0;

} // namespace

TEST_F(MissionFixture, StartSequenceTimings) {
    Prepare();
    ASSERT_EQ(GameManager::GameMode, Game_MODE::MissionStarting);
    EXPECT_TRUE(manager->IntroRunning);
    // The tags are static and can survive from an earlier test. An empty set means the tutorial
    // has not been seen, which the check at the first light needs.
    ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();

    const double t0 = world->clock().time();
    MissionManager::StartMission();
    EXPECT_FALSE(manager->IntroRunning);
    EXPECT_FALSE(manager->TrafficLightVisible);
    std::map<int, double> lightAt;
    double raceAt = -1, endAt = -1;
    bool tutorialAtFirstLight = false;
    // 540 frames are 9 s, which leaves 1.5 s after the expected end of the sequence at 7.5 s.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        runner->RunFrame();
        const double t = world->clock().time() - t0;
        // Only the first frame showing a state is recorded; -1 means that no light state has been
        // reached yet.
        if (manager->TrafficLight >= 0 && !lightAt.count(manager->TrafficLight)) {
            lightAt[manager->TrafficLight] = t;
            if (manager->TrafficLight == 0)
                tutorialAtFirstLight = manager->TutorialShown;
        }
        if (raceAt < 0 && GameManager::GameMode == Game_MODE::MissionAction) {
            raceAt = t;
            EXPECT_EQ(manager->TrafficLight, 2) << "green together with the start";
            EXPECT_EQ(manager->TotTime, 0.0f) << "the clock runs from the next frame";
        }
        if (endAt < 0 && !manager->StartSequenceRunning())
            endAt = t;
    }
    // The states are 1.5 s apart. The race starts with state 2 at 4.5 s, and the sequence ends one
    // step after state 3, at 6.0 + 1.5 = 7.5 s.
    const std::map<int, double> expected = {{0, 1.5}, {1, 3.0}, {2, 4.5}, {3, 6.0}};
    for (const auto& [state, at] : expected) {
        ASSERT_TRUE(lightAt.count(state)) << state;
        EXPECT_NEAR(lightAt[state], at, Frame + 1e-6) << "light " << state;
    }
    EXPECT_NEAR(raceAt, 4.5, Frame + 1e-6);
    EXPECT_NEAR(endAt, 7.5, Frame + 1e-6);
    EXPECT_TRUE(tutorialAtFirstLight) << "the tutorial shows until it has been seen once";
    EXPECT_FALSE(manager->TrafficLightVisible) << "state 3 hides the light";
    // The race clock ran from the start signal only.
    EXPECT_NEAR(manager->TotTime, 9.0 - 4.5, 2 * Frame);
    // The player cannot finish a lap of this track in 4.5 s, so the whole race time is still in
    // the first lap.
    EXPECT_NEAR(manager->LapTimes[0], manager->TotTime, 1e-4);
}

TEST_F(MissionFixture, APreparationStopsARunningStartSequence) {
    Prepare();
    // With this tag set the tutorial must stay hidden at the first light, the opposite of the test
    // above.
    ZorvanAnalytics::SetTag("tut_showed", 1);
    MissionManager::StartMission();
    // 2 s lies between the first light at 1.5 s and the second at 3.0 s, so the sequence is
    // interrupted halfway.
    runner->RunSeconds(2.0);
    EXPECT_EQ(manager->TrafficLight, 0);
    EXPECT_FALSE(manager->TutorialShown);
    manager->MissionStarting();
    EXPECT_EQ(manager->TrafficLight, -1);
    // These 4 s reach the 6.0 s mark of the old sequence, so its states 1 and 2 and the race start
    // would show if it were still running. The new intro lasts 8 s and cannot start a light by
    // itself in this time.
    runner->RunSeconds(4.0);
    EXPECT_EQ(manager->TrafficLight, -1) << "the old sequence must not go on";
    EXPECT_EQ(GameManager::GameMode, Game_MODE::MissionStarting);
}

TEST_F(MissionFixture, TheIntroEndsByItselfAfterItsLength) {
    Prepare();
    EXPECT_FLOAT_EQ(manager->IntroLength, 8.0f);
    // The intro ends at 8 s and the first light follows 1.5 s later, at 9.5 s. So there is no
    // light at 9 s, and state 0 at 10 s.
    runner->RunSeconds(8.0 + 1.0);
    EXPECT_EQ(manager->TrafficLight, -1);
    runner->RunSeconds(1.0);
    EXPECT_EQ(manager->TrafficLight, 0);
}

TEST_F(MissionFixture, GridPlacesThePlayerThenTheComputerBikes) {
    struct Case {
        int slots, botCnt, bikes;
    };
    // The field is the player plus the bots, cut to the grid: 5 bots on 6 slots give 6 bikes, on 4
    // slots only 4, and 2 bots on 6 slots give 3.
    const Case cases[] = {{6, 5, 6}, {4, 5, 4}, {6, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.botCnt) + " bots");
        // The grid size is read while the scene is being built, so it has to change before Prepare
        // loads the level.
        gridSlots = c.slots;
        row().BotCnt = c.botCnt;
        row().BotUID = 3;
        GameManager::Client->bike_id = 0;
        // Each mask has two bits, so the test can tell which one is taken: the bots get layer 12,
        // the lowest of theirs, and the wheels end on 14, the highest.
        manager->LayerBots = (1u << 12) | (1u << 20);
        manager->LayerWheels = (1u << 13) | (1u << 14);
        Prepare();
        ASSERT_EQ(static_cast<int>(manager->Bikes.size()), c.bikes);
        EXPECT_EQ(manager->BikeNo, c.bikes);
        const auto& slots = PathAI::Me->StartPosition->Positions;
        for (int i = 0; i < c.bikes; ++i) {
            const Bike& bike = *manager->Bikes[static_cast<std::size_t>(i)];
            EXPECT_NEAR(glm::distance(bike.transform().position(), slots[static_cast<std::size_t>(i)]), 0.0f,
                        1e-3f);
            EXPECT_TRUE(bike.gameObject().activeSelf());
            const float deviation = bike.GetComponent<BikeController>()->AIDeviation;
            // With 5 bots this runs from 0.5 for the player to 1.0 for the last bike. It counts
            // the bots asked for, not those placed: on 4 slots the last bike has 1 - 0.1 * 2 =
            // 0.8.
            EXPECT_NEAR(deviation, 1.0f - 0.1f * static_cast<float>(c.botCnt - (i + 1) + 1), 1e-5f);
            if (i == 0) {
                EXPECT_EQ(&bike, manager->PlayerBike);
                EXPECT_EQ(bike.AIMode, AI_MODE::Player);
                EXPECT_EQ(bike.Name, GameManager::Client->name);
                EXPECT_EQ(bike.BikeUID, 0);
                EXPECT_EQ(bike.gameObject().layer(), manager->SampleBike->gameObject().layer());
            } else {
                EXPECT_EQ(bike.AIMode, AI_MODE::AI);
                // The player holds index 0, so bike 1 takes the first name in the list.
                const auto name = static_cast<std::size_t>(i - 1);
                EXPECT_EQ(bike.Name,
                          name < row().BotNames.size() ? row().BotNames[name] : "Rider " + std::to_string(i));
                EXPECT_EQ(bike.BikeUID, 3);
                EXPECT_EQ(bike.gameObject().layer(), 12) << "the lowest layer of the bots' mask";
                EXPECT_EQ(bike.BikeControl->FrontWheelCollider->gameObject().layer(), 14)
                    << "the highest wheel layer remains";
            }
        }
        // If the old field were kept, the count after the next frame would be doubled.
        manager->MissionStarting(); // a second preparation replaces the field
        runner->RunFrame();
        EXPECT_EQ(static_cast<int>(manager->Bikes.size()), c.bikes);
    }
}

TEST_F(MissionFixture, AFieldLargerThanTheNamesListGetsNumberedRiders) {
    gridSlots = 8;
    row().BotCnt = 7;
    Prepare();
    ASSERT_EQ(manager->Bikes.size(), 8u);
    EXPECT_EQ(manager->Bikes[4]->Name, row().BotNames[3]);
    // The bike after the last listed name is numbered by its place in the field, so the numbers
    // start at 5 and not at 1.
    EXPECT_EQ(manager->Bikes[5]->Name, "Rider 5");
    EXPECT_EQ(manager->Bikes[7]->Name, "Rider 7");
}

TEST_F(MissionFixture, RaceOrderFollowsWaypointsLapsAndDistance) {
    Prepare();
    // The bikes exist only after Prepare. Left running, they would move on and overwrite the state
    // set below.
    Freeze();
    ASSERT_EQ(manager->Bikes.size(), 6u);
    auto& b = manager->Bikes;
    Place(*b[0], 2, 30, 1, 1); // lap 1, heading for waypoint 2
    Place(*b[1], 2, 10, 1, 1); // same waypoint, nearer: ahead of the player
    Place(*b[2], 0, 60, 1, 3); // last segment of lap 1: counts the next lap
    Place(*b[3], 1, 5, 2, 0);  // lap 2
    Place(*b[4], 3, 50, 1, 2);
    // This bike is on the same segment as b[2] and 40 m nearer its end, yet it must come last. The
    // two differ in the checkpoint: 3 means the lap is nearly done, 0 that it has not begun.
    Place(*b[5], 0, 20, 1, 0); // still on the grid side of the start line
    manager->CalcPositions();
    EXPECT_EQ(manager->MyPosition(b[3]), 1);
    EXPECT_EQ(manager->MyPosition(b[2]), 2);
    EXPECT_EQ(manager->MyPosition(b[4]), 3);
    EXPECT_EQ(manager->MyPosition(b[1]), 4);
    EXPECT_EQ(manager->MyPosition(b[0]), 5);
    EXPECT_EQ(manager->MyPosition(b[5]), 6);
    // Places start at 1, so 0 stands for a bike that is not in the race.
    EXPECT_EQ(manager->MyPosition(nullptr), 0);
    for (std::size_t i = 1; i < manager->BikeScores.size(); ++i)
        EXPECT_GE(manager->BikeScores[i - 1].Score, manager->BikeScores[i].Score);
    // A bike that has not found its segment yet scores 0.
    b[4]->NextWaypoint = nullptr;
    manager->CalcPositions();
    // It drops from third to last, even behind the bike that has not crossed the start line.
    EXPECT_EQ(manager->MyPosition(b[4]), 6);
}

TEST_F(MissionFixture, ThePlayersLastLapEndsTheRaceWhateverThePlace) {
    Prepare();
    Freeze();
    MissionManager::StartMission();
    // Lap times are only counted during MissionAction, so the laps must not be set before the
    // start signal.
    ASSERT_TRUE(runner->RunUntil([] { return GameManager::GameMode == Game_MODE::MissionAction; }, 400));
    auto& b = manager->Bikes;
    for (Bike* bike : b)
        Place(*bike, 1, 50, 1, 0);
    runner->RunSeconds(1.0);
    // Raising the lap number closes the lap before it. The runs of 1.0, 2.0 and 0.5 s between
    // these calls are the three lap times checked below.
    Place(*b[0], 2, 40, 2, 1);
    runner->RunSeconds(2.0);
    Place(*b[0], 3, 40, 3, 2);
    // Two computer bikes have finished already.
    Place(*b[1], 2, 10, 4, 1);
    // Lap 4 of a three-lap race means finished. Two bikes are there, but the race goes on until
    // the player gets there too.
    Place(*b[2], 1, 10, 4, 0);
    runner->RunSeconds(0.5);
    ASSERT_FALSE(manager->Finished);

    Place(*b[0], 1, 40, 4, 0); // the player completes lap 3
    runner->RunFrame();
    EXPECT_TRUE(manager->Finished);
    // The reason only tells that the player finished. The place is kept apart: b[1] is a segment
    // ahead and b[2] is 30 m nearer the same waypoint, so the player is third.
    EXPECT_EQ(manager->EndReason, MissionManager::Mission_ENDREASON::Player1st);
    EXPECT_EQ(GameManager::GameMode, Game_MODE::MissionEnding);
    EXPECT_EQ(manager->FinalPlayerPos.Get(), 3);
    ASSERT_EQ(manager->LapTimes.size(), 3u);
    EXPECT_NEAR(manager->LapTimes[0], 1.0, 2 * Frame);
    EXPECT_NEAR(manager->LapTimes[1], 2.0, 2 * Frame);
    EXPECT_NEAR(manager->LapTimes[2], 0.5, 2 * Frame);
    // The finishing frame counts in the last lap: the laps add up to the race clock.
    EXPECT_NEAR(manager->LapTimes[0] + manager->LapTimes[1] + manager->LapTimes[2], manager->TotTime, 1e-4);

    // After the end the clock stops and the end is not repeated.
    const float total = manager->TotTime;
    // Another bike finishing now must change neither the clock nor the player's place.
    Place(*b[3], 1, 40, 4, 0);
    runner->RunSeconds(1.0);
    EXPECT_EQ(manager->TotTime, total);
    EXPECT_EQ(manager->FinalPlayerPos.Get(), 3);
}

TEST_F(MissionFixture, LastLapMessageOnlyForThePlayerInALongerRace) {
    struct Case {
        int laps;
        bool player;
        int messages;
    };
    // The message belongs to the start of the last lap, here after lap 2 of 3. A one-lap race has
    // no earlier lap to announce it from, and a computer bike gets none.
    const Case cases[] = {{3, true, 1}, {3, false, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.laps) + (c.player ? " laps, player" : " laps, computer bike"));
        row().LapCount = c.laps;
        Prepare();
        Freeze();
        Bike& bike = *manager->Bikes[c.player ? 0 : 1];
        const auto& checkpoints = PathAI::Me->CheckPoints;
        // Lap 1 of a three-lap race, then lap 2 (a one-lap race ends after the first).
        for (int lap = 0; lap < std::min(c.laps, 2); ++lap) {
            // Checkpoints count only in order. A bike starts with 0 behind it, so the lap runs 1,
            // 2, 3 and closes on 0.
            for (int index : {1, 2, 3, 0})
                checkpoints[static_cast<std::size_t>(index)]->OnBikeEnter(bike);
            if (lap == 0 && c.laps == 3) {
                EXPECT_TRUE(manager->BonusMessages.empty()) << "not after the first lap";
            }
        }
        // Two laps done in the long race give lap 3; the single lap of the short one gives lap 2.
        EXPECT_EQ(bike.LapNo, std::min(c.laps, 2) + 1);
        EXPECT_EQ(static_cast<int>(manager->BonusMessages.size()), c.messages);
    }
}

TEST_F(MissionFixture, RestartWithoutMenusReloadsAndPreparesAgain) {
    Prepare();
    MissionManager::StartMission();
    ASSERT_TRUE(runner->RunUntil([] { return GameManager::GameMode == Game_MODE::MissionAction; }, 400));
    runner->RunSeconds(1.0);
    const engine::GameObject* oldPlayer = &manager->PlayerBike->gameObject();
    // The id is copied now because the reload destroys this object. A new bike might reuse the
    // address, so only ids are compared.
    const std::uint64_t oldId = oldPlayer->id();
    MissionManager::RestartMission();
    // The mode was MissionAction before the restart, so this wait cannot end on the old state.
    ASSERT_TRUE(runner->RunUntil([&] { return GameManager::GameMode == Game_MODE::MissionStarting; }, 100));
    ASSERT_EQ(manager->Bikes.size(), 6u);
    EXPECT_NE(manager->PlayerBike->gameObject().id(), oldId);
    EXPECT_EQ(manager->TotTime, 0.0f);
    for (float t : manager->LapTimes)
        EXPECT_EQ(t, 0.0f);
    for (const Bike* bike : manager->Bikes)
        EXPECT_EQ(bike->LapNo, 1);
    runner->RunSeconds(1.0);
}

TEST_F(MissionFixture, NoTrackOrNoMissionPlacesNothing) {
    // Registering the same name again replaces the fixture's track with a scene that has no path.
    world->scenes().RegisterScene("Level 1",
                                  [](engine::SceneLoadContext& ctx) { ctx.CreateObject("Empty"); });
    engine::ScopedLogCapture log;
    Prepare();
    // The preparation still counts as started; it just leaves the field empty and the player null.
    EXPECT_TRUE(manager->Started());
    EXPECT_TRUE(manager->Bikes.empty());
    EXPECT_EQ(manager->PlayerBike, nullptr);
    // This number has no mission row, and preparing it must also leave the field empty.
    manager->MissionUID = 10000;
    manager->MissionStarting();
    runner->RunSeconds(0.5);
    EXPECT_TRUE(manager->Bikes.empty());
}

TEST(MissionAssetsTest, RadarCalibrationAndBillboards) {
    engine::World world;
    engine::GameObject& ref1 = world.CreateObject("RadarRef1");
    engine::GameObject& ref2 = world.CreateObject("RadarRef2");
    ref1.transform().SetPosition({-100, 0, -50});
    ref2.transform().SetPosition({300, 0, 150});
    engine::GameObject& object = world.CreateObject("Assets");
    // The object stays inactive until its references are set, because the calibration runs on
    // activation and reads them.
    object.SetActive(false);
    auto& assets = object.AddComponent<MissionAssets>();
    assets.RefPoses = {10, 20, 210, 120};
    assets.RadarRef1 = &ref1.transform();
    assets.RadarRef2 = &ref2.transform();
    assets.matBillboards = {{"A", "a.png", 0}, {"B", "b.png", 0}, {"C", "c.png", 0}};
    object.SetActive(true);
    EXPECT_EQ(MissionAssets::Me, &assets);
    EXPECT_FLOAT_EQ(assets.RadarRect.width, 200);
    EXPECT_FLOAT_EQ(assets.RadarRect.height, 100);
    // The map is 200 wide for 400 m of world and 100 high for 200 m, so both scales are 0.5.
    EXPECT_FLOAT_EQ(assets.WH.x, 0.5f);
    EXPECT_FLOAT_EQ(assets.WH.z, 0.5f);
    EXPECT_EQ(assets.WorldToMap({-100, 5, -50}), glm::vec2(10, 20));
    EXPECT_EQ(assets.WorldToMap({300, 0, 150}), glm::vec2(210, 120));
    // From the first reference: 10 + 200 * 0.5 = 110 and 20 + 100 * 0.5 = 70. Height plays no
    // part, as the point at y = 5 above shows.
    EXPECT_EQ(assets.WorldToMap({100, 0, 50}), glm::vec2(110, 70));

    // A shorter download list, and an empty entry: the others keep the scene's textures.
    assets.ApplyBillboardTextures({"", "server-b.png"});
    EXPECT_EQ(assets.matBillboards[0].MainTex, "a.png");
    EXPECT_EQ(assets.matBillboards[1].MainTex, "server-b.png");
    EXPECT_EQ(assets.matBillboards[2].MainTex, "c.png");
}

// A bike put back on the track by the recovery may land beyond a checkpoint it had not
// reached: the stretch is covered, so the checkpoint counts (in order, as always). Each case
// puts checkpoint `moved` across the segment `ahead` metres short of waypoint `next` (its
// trigger box 3 m deep) and the stuck bike `start` metres short of that waypoint; the
// recovery takes it onto the waypoint's line (and 2 m along the next segment, which turns
// square here).
TEST_F(MissionFixture, ARecoveryAcrossACheckpointPassesIt) {
    struct Case {
        const char* what;
        int next, moved;
        float ahead, start;
        int checkpointNo, wantCheckpointNo, wantLapNo;
    } cases[] = {
        {"lands beyond the next checkpoint", 1, 1, 2, 4, 0, 1, 1},
        {"lands beyond the start line at the end of the lap", 0, 0, 2, 4, 3, 0, 2},
        {"a checkpoint out of order still waits", 2, 2, 2, 4, 0, 0, 1},
        {"lands inside the trigger: the physics reports that entry", 1, 1, 0.5f, 4, 0, 0, 1},
        {"the checkpoint lies behind the bike", 1, 1, 8, 4, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls these once per test, so the loop repeats them itself. They replace
        // the world and the manager; pointers from the previous case must not be kept.
        TearDown(); // a fresh race for every case
        SetUp();
        Prepare();
        Freeze();
        Bike& bike = *manager->Bikes[1];
        bike.WaypointPosIndex = 2; // the middle lane: the recovery lands on the waypoint's line
        Place(bike, c.next, c.start, 1, c.checkpointNo);
        const auto& wps = PathAI::Me->Waypoints;
        Waypoint* to = wps[static_cast<std::size_t>(c.next == 0 ? wps.size() - 1 : c.next)];
        // The direction is taken from the bike's position, so the bike has to be placed first.
        const glm::vec3 along = glm::normalize(to->transform().position() - bike.transform().position());
        CheckPoint& cp = *PathAI::Me->CheckPoints[static_cast<std::size_t>(c.moved)];
        cp.transform().SetPositionAndRotation(
            to->transform().position() - along * c.ahead,
            glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
        auto& box = cp.gameObject().AddComponent<engine::BoxCollider>();
        // The box reaches 1.5 m to either side of its centre. At 2 m ahead it covers 3.5 to 0.5 m
        // before the waypoint, so the landing is beyond it; at 0.5 m it reaches 1 m past the
        // waypoint, so the bike lands inside.
        box.SetSize({20, 6, 3});
        box.SetIsTrigger(true);

        // No frame runs between this call and the checks, so a checkpoint counted here comes from
        // the recovery and not from a physics trigger.
        bike.Recover();
        EXPECT_EQ(bike.CheckpointNo, c.wantCheckpointNo);
        EXPECT_EQ(bike.LapNo, c.wantLapNo);
    }
}
