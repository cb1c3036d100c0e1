// A whole race with no window and no game start: the built-in database, a player profile
// from the defaults, a world with the physics, the mission manager and the mission's race
// scene; the start sequence runs at once (the intro is skipped, as with the start button),
// then the race is stepped with a fixed frame time until the player has finished (and, when
// asked, every other bike too) or a time limit is reached. The same options and seed give
// the same race, step for step: the random source is seeded, the frame time is fixed and
// nothing reads the wall clock.
//
// Times in seconds of game time, distances in km, speeds in km/h.
#pragma once

#include "game/db/CommonDB.h"
#include "game/mission/MissionManager.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class HeadlessRunner;
class PhysicsWorld;
class World;
} // namespace engine
class GameClient;

struct HeadlessRaceOptions {
    int MissionUID = 0;
    std::uint64_t Seed = 1;
    // The player's bike is driven by the computer driver; otherwise it gets full throttle and
    // no steering.
    bool Autopilot = false;
    // Without the autopilot: random hands instead of full throttle and no steering (a new
    // steering and throttle every quarter of a second, drawn from a source seeded by Seed).
    bool RandomInput = false;
    // The player's bike type and its four upgrade levels; -1: the mission's computer bike type
    // at the mission's BotLevel, so that the player rides the class of the mission.
    int PlayerBikeUID = -1;
    int PlayerLevel = -1;
    // Changes to the mission's row for this race (-1: keep): the race scene, the laps and the
    // number of computer bikes (more than the row has names get numbered riders).
    int SceneNo = -1;
    int LapCount = -1;
    int BotCnt = -1;
    // Keep racing after the player's finish until every bike has completed its laps.
    bool UntilAllFinished = true;
    // Limit of race time (after the start signal); 0: 60 s plus one lap at 36 km/h per lap.
    double MaxSeconds = 0;
    // Game time per frame; one physics step (0.02 s) per frame by default.
    double FrameTime = 0.02;
};

struct RaceBikeResult {
    std::string Name;
    int BikeUID = 0;
    int Place = 0; // finishers by finishing time, then the others by the race order
    int Laps = 0;  // completed laps
    double DistanceKm = 0;
    double TopSpeed = 0; // km/h
    int Recoveries = 0;
    bool Finished = false;
    double FinishTime = -1; // race time at the end of the last lap, -1 when not finished
    bool IsPlayer = false;
};

struct HeadlessRaceResult {
    int Mission = 0;
    std::uint64_t Seed = 0;
    bool Finished = false; // the player completed the last lap
    double TotalTime = 0;  // the race clock (stops at the player's finish)
    std::vector<float> LapTimes;
    int FinalPlace = 0;                // the player's place at the finish (or in the order at the time limit)
    std::vector<RaceBikeResult> Bikes; // in grid order, the player's first
    // Beyond the command's output: the race's shape and cost.
    int LapCount = 0;
    int SceneNo = 0;
    double TrackLengthM = 0;
    double SimulatedSeconds = 0; // game time stepped after the start signal
    std::uint64_t Frames = 0;
};

class HeadlessRace {
public:
    explicit HeadlessRace(HeadlessRaceOptions options);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Sets up the process-wide game state a race needs (database, dictionary, profile
    // defaults); the constructor does this too. Throws on a database that does not load.
    static void PrepareEnvironment();

    // Loads the race scene and prepares the race: the field on the grid (the player's bike
    // handed to the computer driver with Autopilot), before the intro. Throws
    // std::runtime_error when the mission or its scene cannot be raced.
    void Prepare();
    // Prepare (if needed), then the start sequence up to the start signal, with no intro.
    void Start();
    // One frame; returns false once the race is over (see Done).
    bool StepFrame();
    bool Done() const;
    // Start (if needed) and step until done; then the result.
    HeadlessRaceResult Run();
    HeadlessRaceResult Result() const;

    MissionManager& mission() const;
    engine::World& world() const { return *m_world; }
    engine::HeadlessRunner& runner() const { return *m_runner; }
    double raceTime() const; // game time since the start signal
    double maxSeconds() const { return m_maxSeconds; }

private:
    void Sample();

    HeadlessRaceOptions m_options;
    CommonDB::MissionData m_originalRow;
    bool m_rowChanged = false;
    std::shared_ptr<GameClient> m_client;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::PhysicsWorld> m_physics;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    bool m_prepared = false;
    bool m_started = false;
    double m_maxSeconds = 0;
    double m_trackLength = 0;
    std::vector<double> m_topSpeeds; // by index in MissionManager::Bikes
    std::mt19937_64 m_hands;         // the random input's own source
    float m_handsSteer = 0, m_handsThrottle = 1;
    std::uint64_t m_handsFrame = 0;
};

// Hands the prepared race's player bike to the computer driver, on the player's own bike
// with its upgrade levels (the hand-over the ending screen does after a finish), before the
// start. Nothing happens without a player bike.
void GivePlayerBikeToComputer(MissionManager& manager, const GameClient& client);

// The race command's JSON object: "mission", "seed", "finished", "total_time", "lap_times",
// "final_place", "bikes" (each "name", "bike_uid", "place", "laps", "distance_km",
// "top_speed", "recoveries", "finish_time": null for a bike that did not finish). Numbers are rounded to 3
// decimals so that the text is stable. indent < 0: one line.
std::string RaceResultJson(const HeadlessRaceResult& result, int indent = -1);
