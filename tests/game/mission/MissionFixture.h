// A small race world: the built-in database, a default profile, physics, the mission
// manager, and a race scene "Level 1" made of a short square path with a start grid of a
// chosen size and four checkpoints. Bikes can be frozen in place so that a test sets their
// lap state and positions by hand.
#pragma once

#include "engine/app/HeadlessRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoadContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/CheckPoint.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/StartPositions.h"
#include "game/tracks/Waypoint.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>

class MissionFixture : public ::testing::Test {
protected:
    static constexpr int Uid = 0;

    void SetUp() override {
        HeadlessRace::PrepareEnvironment();
        GameManager::Client = std::make_shared<GameClient>(false);
        GameManager::GameMode = Game_MODE::MainBase;
        row().SceneNo = 1;
        row().LapCount = 3;
        row().BotCnt = 5;
        world = std::make_unique<engine::World>();
        physics = std::make_unique<engine::PhysicsWorld>(*world);
        runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0 / 60.0, 7);
        physics->Install(runner->loop());
        engine::GameObject& object = world->CreateObject("MissionManager");
        world->DontDestroyOnLoad(&object);
        manager = &object.AddComponent<MissionManager>();
        manager->MissionUID = Uid;
        world->scenes().RegisterScene("Level 1", [this](engine::SceneLoadContext& ctx) { BuildScene(ctx); });
    }
    void TearDown() override {
        runner.reset();
        world.reset();
        physics.reset();
        GameManager::Client.reset();
        GameManager::GameMode = Game_MODE::MainBase;
        CommonDB::ResetToBuiltIns();
    }

    static CommonDB::MissionData& row() { return CommonDB::Missions[Uid]; }

    // A square of four waypoints 100 m apart, turned 45 degrees so that no segment runs
    // along the Z axis; a grid of `gridSlots` at the first waypoint; checkpoints 0..3 on the
    // waypoints; a ground box under it all.
    void BuildScene(engine::SceneLoadContext& ctx) {
        engine::GameObject& ground = ctx.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
        engine::GameObject& root = ctx.CreateObject("Path");
        const glm::vec3 corners[4] = {{0, 0, -70}, {70, 0, 0}, {0, 0, 70}, {-70, 0, 0}};
        std::vector<Waypoint*> waypoints;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& go = ctx.CreateObject("Waypoint " + std::to_string(i), &root);
            const glm::vec3 along = glm::normalize(corners[(i + 1) % 4] - corners[i]);
            go.transform().SetPositionAndRotation(
                corners[i], glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
            auto& w = go.AddComponent<Waypoint>();
            w.Index = i;
            waypoints.push_back(&w);
        }
        engine::GameObject& gridObject = ctx.CreateObject("StartPositions", &root);
        gridObject.transform().SetPositionAndRotation(corners[0] + glm::vec3(-2, 0, -2),
                                                      waypoints[0]->transform().rotation());
        auto& grid = gridObject.AddComponent<StartPositions>();
        std::vector<CheckPoint*> checkpoints;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& go = ctx.CreateObject("CheckPoint " + std::to_string(i), &root);
            go.transform().SetPosition(corners[i]);
            auto& c = go.AddComponent<CheckPoint>();
            c.Index = i;
            checkpoints.push_back(&c);
        }
        auto& path = root.AddComponent<PathAI>();
        path.StartPosCount = gridSlots;
        path.StartPosHW = {3, -12};
        path.StartPosition = &grid;
        path.PathWidth = 20;
        path.Waypoints = waypoints;
        path.CheckPoints = checkpoints;
        ctx.CreateObject("MissionAssets").AddComponent<MissionAssets>().StartAnimLength = 8;
    }

    // Loads the scene and prepares the race.
    void Prepare() {
        auto load = world->scenes().LoadSceneAsync("Level 1");
        ASSERT_TRUE(runner->RunUntil([&] { return load->isDone(); }, 100));
        manager->MissionStarting();
    }
    // Stops the bikes' own steps and physics: a test then sets their lap state and poses.
    void Freeze() {
        for (Bike* bike : manager->Bikes) {
            bike->SetEnabled(false);
            if (bike->BikeControl)
                bike->BikeControl->SetEnabled(false);
            if (auto* body = bike->GetComponent<engine::Rigidbody>())
                body->SetIsKinematic(true);
        }
    }
    // Puts a bike `distance` metres short of waypoint `next` on the segment leading to it.
    void Place(Bike& bike, int next, float distance, int lapNo, int checkpointNo) {
        const auto& wps = PathAI::Me->Waypoints;
        Waypoint* to = wps[static_cast<std::size_t>(next == 0 ? wps.size() - 1 : next)];
        Waypoint* from = wps[static_cast<std::size_t>(next == 0 ? wps.size() - 2 : next - 1)];
        const glm::vec3 dir = glm::normalize(to->transform().position() - from->transform().position());
        bike.transform().SetPosition(to->transform().position() - dir * distance);
        bike.NextWaypoint = to;
        bike.PrevWaypoint = from;
        bike.LapNo = lapNo;
        bike.CheckpointNo = checkpointNo;
    }

    int gridSlots = 6;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::HeadlessRunner> runner;
    MissionManager* manager = nullptr;
};
