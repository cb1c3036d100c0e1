/*
 * Runs one campaign race without menus by driving the ordinary MissionManager from outside. The
 * constructor writes the options into the process-wide mission row and installs a player profile;
 * Prepare loads the scene and has the manager fill the grid; Start runs the start sequence up to
 * the signal; StepFrame feeds the player's controls, runs one frame and samples the speeds. Result
 * turns the manager's state into plain values, which RaceResultJson prints. Since CommonDB,
 * GameState and MissionManager::Me are shared by the whole process, two races must not overlap.
 */
#include "game/mission/HeadlessRace.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/content/BuiltinContent.h"
#include "game/lang/GameDic.h"
#include "game/mission/RaceScenes.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/state/GameState.h"
#include "game/tracks/BakedTrack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

// The random hands' steering stays within this share of full lock either way: a rider's
// wobbles, not a coin tossed between full left and full right.
constexpr float kHandsSteer = 0.5f;

} // namespace

void HeadlessRace::PrepareEnvironment() {
    // The language comes first: the database's texts are translated as they load.
    GameDic::Init();
    CommonDB::ResetToBuiltIns();
    if (!CommonDB::LoadInfo(std::string(BuiltinCommonDBInfo())))
        throw std::runtime_error("the built-in database is newer than this build");
    GameClient::DefaultClient.reset();
}

// The hands get a seed altered by the XOR, so their generator does not repeat a stream seeded with
// the plain number, and their draws never shift the shared random source.
HeadlessRace::HeadlessRace(HeadlessRaceOptions options)
    : m_options(options), m_hands(options.Seed ^ 0x9E3779B97F4A7C15ull) {
    // Seeded first: the profile's defaults draw from the random source too (the rider's name).
    engine::Random::Seed(m_options.Seed);
    PrepareEnvironment();
    if (m_options.MissionUID < 0 || m_options.MissionUID >= static_cast<int>(CommonDB::Missions.size()))
        throw std::runtime_error("no mission " + std::to_string(m_options.MissionUID) +
                                 " in the database (0.." + std::to_string(CommonDB::Missions.size() - 1) +
                                 ")");
    CommonDB::MissionData& row = CommonDB::Missions[static_cast<std::size_t>(m_options.MissionUID)];
    // The manager reads scene, laps and field size from the shared table, so the overrides have to
    // be written there; this copy lets the destructor put the row back.
    m_originalRow = row;
    if (m_options.SceneNo >= 0)
        row.SceneNo = m_options.SceneNo;
    if (m_options.LapCount >= 1)
        row.LapCount = m_options.LapCount;
    // Zero is a valid choice here and leaves the player alone on the grid, whereas a lap count
    // below 1 keeps the row's value.
    if (m_options.BotCnt >= 0)
        row.BotCnt = m_options.BotCnt;
    m_rowChanged = true;

    // The player: the default profile riding the chosen bike at the chosen levels.
    m_client = std::make_shared<GameClient>(false);
    const int bikeUid = m_options.PlayerBikeUID >= 0 ? m_options.PlayerBikeUID : row.BotUID;
    if (bikeUid >= static_cast<int>(CommonDB::Bikes.size()))
        throw std::runtime_error("no bike " + std::to_string(bikeUid) + " in the database");
    // One level serves all four upgrades and is forced into 0..5, so a request for 9 rides at 5.
    const int level = std::clamp(m_options.PlayerLevel >= 0 ? m_options.PlayerLevel : row.BotLevel, 0, 5);
    m_client->bike_id = bikeUid;
    ClientBike& record = m_client->bikes_data[static_cast<std::size_t>(bikeUid)];
    record.HasBike = 1;
    record.LvSpeed = level;
    record.LvTorque = level;
    record.LvControl = level;
    record.LvBrake = level;
    // Must be in place before Prepare: the manager takes the player's name and bike from this
    // profile and places no bikes without one.
    GameState::Client = m_client;
    GameState::GameMode = Game_MODE::MainBase;

    // The physics and the runner are both built on the world, and the physics then hooks into the
    // runner's loop, so this order is fixed.
    m_world = std::make_unique<engine::World>();
    m_physics = std::make_unique<engine::PhysicsWorld>(*m_world);
    m_runner = std::make_unique<engine::HeadlessRunner>(*m_world, m_options.FrameTime, m_options.Seed);
    m_physics->Install(m_runner->loop());
    RegisterRaceScenes(*m_world);

    engine::GameObject& managerObject = m_world->CreateObject("MissionManager");
    // The manager has to outlive the loading of the race scene, which happens later in Prepare.
    m_world->DontDestroyOnLoad(&managerObject);
    auto& manager = managerObject.AddComponent<MissionManager>();
    manager.MissionKind = MissionManager::Mission_KIND::Campagin;
    manager.MissionUID = m_options.MissionUID;
}

HeadlessRace::~HeadlessRace() {
    // Explicit resets, because the members' own order would destroy the physics before the world;
    // this way the physics still exists while the world's objects are torn down.
    m_runner.reset();
    m_world.reset();
    m_physics.reset();
    // Cleared only if it is still this race's profile, so a client installed by someone else
    // stays.
    if (GameState::Client == m_client)
        GameState::Client.reset();
    GameState::GameMode = Game_MODE::MainBase;
    if (m_rowChanged && m_options.MissionUID < static_cast<int>(CommonDB::Missions.size()))
        CommonDB::Missions[static_cast<std::size_t>(m_options.MissionUID)] = m_originalRow;
}

void GivePlayerBikeToComputer(MissionManager& manager, const GameClient& client) {
    if (!manager.PlayerBike)
        return;
    Bike& player = *manager.PlayerBike;
    player.AIMode = AI_MODE::AI;
    // Unlike the manager's hand-over at the finish, no lap or waypoint state is carried across the
    // reset, so this belongs before the race begins.
    player.ResetFromDatabase(client, false, false, client.bike_id, 1.0f);
}

// Looks the manager up on every call instead of keeping a pointer, as Me becomes null when the
// manager is destroyed.
MissionManager& HeadlessRace::mission() const {
    if (!MissionManager::Me)
        throw std::logic_error("HeadlessRace: the mission manager is gone");
    return *MissionManager::Me;
}

void HeadlessRace::Prepare() {
    if (m_prepared)
        return;
    m_prepared = true;
    const CommonDB::MissionData& row = CommonDB::Missions[static_cast<std::size_t>(m_options.MissionUID)];
    const std::string sceneName = "Level " + std::to_string(row.SceneNo);
    if (!m_world->scenes().HasScene(sceneName))
        throw std::runtime_error("mission " + std::to_string(m_options.MissionUID) + ": no race scene \"" +
                                 sceneName + "\" in this build");
    m_trackLength = BakedRaceTrack(row.SceneNo)->length;
    auto load = m_world->scenes().LoadSceneAsync(sceneName);
    // Loading advances only as frames run, so up to 1000 are stepped; the second test catches a
    // load that ended without the scene being there.
    if (!m_runner->RunUntil([&] { return load->isDone(); }, 1000) ||
        !m_world->scenes().GetSceneByName(sceneName))
        throw std::runtime_error("the race scene \"" + sceneName + "\" did not load");

    MissionManager& manager = mission();
    manager.MissionStarting();
    // MissionStarting returns nothing and only logs its failures, so a missing track path, grid or
    // profile shows up here as an empty field.
    if (manager.Bikes.empty() || !manager.PlayerBike)
        throw std::runtime_error("mission " + std::to_string(m_options.MissionUID) +
                                 ": no bikes were placed");
    if (m_options.Autopilot)
        GivePlayerBikeToComputer(manager, *m_client);
    m_topSpeeds.assign(manager.Bikes.size(), 0.0);
}

void HeadlessRace::Start() {
    if (m_started)
        return;
    m_started = true;
    Prepare();
    const CommonDB::MissionData& row = CommonDB::Missions[static_cast<std::size_t>(m_options.MissionUID)];
    // The start button: no intro.
    MissionManager::StartMission();
    // The start sequence sets MissionAction after its third step. The wait is capped at 10 s of
    // game time, 500 frames at 0.02 s.
    const bool started = m_runner->RunUntil([] { return GameState::GameMode == Game_MODE::MissionAction; },
                                            static_cast<int>(10.0 / m_options.FrameTime));
    if (!started)
        throw std::runtime_error("the start sequence did not reach the start signal");
    // Three laps of 1000 m give 60 + 3 * 100 = 360 s.
    m_maxSeconds = m_options.MaxSeconds > 0 ? m_options.MaxSeconds
                                            : 60.0 + std::max(row.LapCount, 1) * (m_trackLength / 10.0);
}

// Keeps counting after the player's finish, unlike the manager's TotTime; it is 0 until the start
// signal, while RaceStartTime is still -1.
double HeadlessRace::raceTime() const {
    const MissionManager* manager = MissionManager::Me;
    if (!manager || manager->RaceStartTime < 0)
        return 0;
    return m_world->clock().time() - manager->RaceStartTime;
}

bool HeadlessRace::Done() const {
    const MissionManager* manager = MissionManager::Me;
    if (!manager || !m_started)
        return true;
    // Tested before the finish, so a bike that never completes its laps cannot keep the race
    // going.
    if (raceTime() >= m_maxSeconds)
        return true;
    if (!manager->Finished)
        return false;
    if (!m_options.UntilAllFinished)
        return true;
    // LapNo is the lap being ridden: a three-lap race is complete for a bike at LapNo 4.
    return std::all_of(manager->Bikes.begin(), manager->Bikes.end(),
                       [&](const Bike* b) { return b->LapNo > manager->LapCount; });
}

void HeadlessRace::Sample() {
    const MissionManager& manager = mission();
    for (std::size_t i = 0; i < manager.Bikes.size() && i < m_topSpeeds.size(); ++i)
        if (const BikeController* c = manager.Bikes[i]->BikeControl)
            m_topSpeeds[i] = std::max(m_topSpeeds[i], static_cast<double>(c->SpeedKMH));
}

bool HeadlessRace::StepFrame() {
    if (!m_started)
        Start();
    if (Done())
        return false;
    MissionManager& manager = mission();
    // At the finish the manager switches the player's bike to AI, and from then on these inputs
    // leave it alone.
    if (!m_options.Autopilot && manager.PlayerBike && manager.PlayerBike->AIMode == AI_MODE::Player) {
        if (m_options.RandomInput) {
            // At 0.02 s per frame 12.5 is cut to 12 frames, so a choice holds for 0.24 s; frames
            // longer than 0.25 s get a new choice each time.
            const auto every = static_cast<std::uint64_t>(std::max(1.0, 0.25 / m_options.FrameTime));
            if (m_handsFrame++ % every == 0) {
                std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                // Maps 0..1 onto -0.5..0.5: a draw of 0.75 steers 0.25.
                m_handsSteer = (unit(m_hands) * 2.0f - 1.0f) * kHandsSteer;
                const float pick = unit(m_hands);
                // Mostly on the throttle, now and then off it or on the brake.
                m_handsThrottle = pick < 0.9f ? 0.6f + 0.4f * unit(m_hands) : (pick < 0.95f ? 0.0f : -1.0f);
            }
            manager.PlayerBike->BikeAxisVert = m_handsThrottle;
            manager.PlayerBike->BikeAxisHor = m_handsSteer;
        } else {
            manager.PlayerBike->BikeAxisVert = 1.0f;
            manager.PlayerBike->BikeAxisHor = 0.0f;
        }
    }
    // The controls are set before the frame so that it uses them, and speeds are sampled after it.
    m_runner->RunFrame();
    Sample();
    return !Done();
}

HeadlessRaceResult HeadlessRace::Run() {
    Start();
    while (StepFrame()) {
    }
    return Result();
}

HeadlessRaceResult HeadlessRace::Result() const {
    const MissionManager& manager = mission();
    HeadlessRaceResult r;
    r.Mission = m_options.MissionUID;
    r.Seed = m_options.Seed;
    // Player1st is the reason given whenever the player completes the last lap, whatever the
    // place; a time-up end does not count as finished.
    r.Finished = manager.Finished && manager.EndReason == MissionManager::Mission_ENDREASON::Player1st;
    r.TotalTime = manager.TotTime;
    r.LapTimes = manager.LapTimes;
    // The order is recomputed every frame while the field rides on, so a finished player's place
    // comes from the value frozen at the finish.
    r.FinalPlace = r.Finished ? manager.FinalPlayerPos.Get() : manager.MyPosition(manager.PlayerBike);
    r.LapCount = manager.LapCount;
    r.SceneNo = CommonDB::Missions[static_cast<std::size_t>(m_options.MissionUID)].SceneNo;
    r.TrackLengthM = m_trackLength;
    r.SimulatedSeconds = raceTime();
    r.Frames = m_runner->framesRun();

    const std::size_t n = manager.Bikes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Bike& bike = *manager.Bikes[i];
        RaceBikeResult b;
        b.Name = bike.Name;
        b.BikeUID = bike.BikeUID;
        // On lap 3 of 3 two laps are complete; the clamp stops bikes that ride on after the finish
        // from counting extra laps.
        b.Laps = std::clamp(bike.LapNo - 1, 0, manager.LapCount);
        b.DistanceKm = bike.Milage;
        b.TopSpeed = i < m_topSpeeds.size() ? m_topSpeeds[i] : 0.0;
        b.Recoveries = bike.Recoveries;
        b.FinishTime = i < manager.BikeFinishTimes.size() ? manager.BikeFinishTimes[i] : -1.0;
        b.Finished = bike.LapNo > manager.LapCount;
        b.IsPlayer = &bike == manager.PlayerBike;
        r.Bikes.push_back(b);
    }
    // Places: finishers by their finishing time, then the others by the race order.
    std::vector<std::size_t> order(n);
    // Indices are sorted rather than the bikes, which keeps r.Bikes in grid order.
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto orderPosition = [&](std::size_t i) {
        const int p = manager.MyPosition(manager.Bikes[i]);
        // MyPosition gives 0 for a bike missing from the order; n + 1 puts it last instead of
        // first.
        return p > 0 ? p : static_cast<int>(n) + 1;
    };
    // With times of 63.0, none and 61.2, the indices become 2, 0, 1. Equal times fall back to the
    // race order, and a negative time counts as not finished.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const RaceBikeResult& x = r.Bikes[a];
        const RaceBikeResult& y = r.Bikes[b];
        const bool xf = x.Finished && x.FinishTime >= 0, yf = y.Finished && y.FinishTime >= 0;
        if (xf != yf)
            return xf;
        if (xf && x.FinishTime != y.FinishTime)
            return x.FinishTime < y.FinishTime;
        return orderPosition(a) < orderPosition(b);
    });
    // Turns the sorted list round: order 2, 0, 1 gives bike 2 place 1, bike 0 place 2 and bike 1
    // place 3.
    for (std::size_t place = 0; place < n; ++place)
        r.Bikes[order[place]].Place = static_cast<int>(place) + 1;
    return r;
}

namespace {

double Round3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // For -0.0004 the rounding yields -0.0, which compares equal to 0.0 and is replaced by the
    // plain zero.
    return r == 0.0 ? 0.0 : r; // no "-0.0"
}

} // namespace

std::string RaceResultJson(const HeadlessRaceResult& result, int indent) {
    // The ordered variant writes keys in the order they are inserted, so moving an assignment
    // below changes the output text.
    nlohmann::ordered_json j;
    j["mission"] = result.Mission;
    j["seed"] = result.Seed;
    j["finished"] = result.Finished;
    j["total_time"] = Round3(result.TotalTime);
    nlohmann::ordered_json laps = nlohmann::ordered_json::array();
    for (float t : result.LapTimes)
        laps.push_back(Round3(t));
    j["lap_times"] = laps;
    j["final_place"] = result.FinalPlace;
    nlohmann::ordered_json bikes = nlohmann::ordered_json::array();
    for (const RaceBikeResult& b : result.Bikes) {
        nlohmann::ordered_json e;
        e["name"] = b.Name;
        e["bike_uid"] = b.BikeUID;
        e["place"] = b.Place;
        e["laps"] = b.Laps;
        e["distance_km"] = Round3(b.DistanceKm);
        e["top_speed"] = Round3(b.TopSpeed);
        e["recoveries"] = b.Recoveries;
        // The key is written for every bike, with null in place of a negative time.
        if (b.Finished && b.FinishTime >= 0)
            e["finish_time"] = Round3(b.FinishTime);
        else
            e["finish_time"] = nullptr;
        bikes.push_back(e);
    }
    j["bikes"] = bikes;
    return j.dump(indent);
}
