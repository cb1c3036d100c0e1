// Cost of the ride simulation per physics step: N of our bikes (Bike + BikeController on
// the wheel-collider model, the whole fixed step: components, wheels, Bullet, events)
// beside N of Bullet's own btRaycastVehicle with two wheels and a box chassis, on the same
// 20,000-triangle road at the same 0.02 s step. The time is per physics step for all N
// bikes; the ratio is our figure over Bullet's for the same N, and the real-time factor of
// a race is 20,000 / (µs per step).
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeTemplate.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/TrackLayers.h"
#include "game/tracks/Waypoint.h"
#include "tests/support/ShippedDatabase.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kGrid = 100;     // 100 × 100 cells, two triangles each: 20,000 triangles
constexpr float kCell = 20.0f; // metres: a 2 km square
constexpr float kOrigin = -1000.0f;

// The road: a gently waved 2 km square so that the suspension works.
void RoadMesh(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) {
            const float x = kOrigin + i * kCell, z = kOrigin + j * kCell;
            v.push_back({x, 0.05f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z});
        }
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const std::uint32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
}

void LoadDatabaseOnce() {
    test_support::LoadShippedDatabaseOnce();
}

// Our bikes: computer riders on a big loop of waypoints (the race's usual case), or with
// `nearPlayer` all doing the detail work as if next to the player.
void BM_OurBike(benchmark::State& state) {
    LoadDatabaseOnce();
    const int n = static_cast<int>(state.range(0));
    const bool detail = state.range(1) != 0;
    engine::World world;
    engine::PhysicsWorld physics(world);
    GameManager::GameMode = Game_MODE::MissionAction;
    {
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> idx;
        RoadMesh(v, idx);
        engine::GameObject& road = world.CreateObject("Road");
        road.SetTag("Road");
        road.SetLayer(TrackLayers::Road);
        road.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    }
    // A 700 m circle of 24 waypoints.
    engine::GameObject& pathObj = world.CreateObject("Path");
    std::vector<Waypoint*> wps;
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * i / 24, b = 6.2831853f * (i + 1) / 24;
        engine::GameObject& o = world.CreateObject("W", &pathObj);
        o.transform().SetPosition({700.0f * std::sin(a), 0.0f, 700.0f * std::cos(a)});
        o.transform().LookAt({700.0f * std::sin(b), 0.0f, 700.0f * std::cos(b)});
        auto& w = o.AddComponent<Waypoint>();
        w.Index = i;
        wps.push_back(&w);
    }
    pathObj.SetActive(false);
    auto& path = pathObj.AddComponent<PathAI>();
    path.Waypoints = wps;
    path.PathWidth = 60.0f;
    path.WaypointWidth = 6.0f;
    pathObj.SetActive(true);
    world.RunPendingStarts();

    GameClient client(true);
    std::vector<Bike*> bikes;
    for (int k = 0; k < n; ++k) {
        engine::GameObject& o = BikeTemplate::Default().Build(world, 9);
        const float a = -0.002f * k * 8.0f;
        o.transform().SetPositionAndRotation(
            {700.0f * std::sin(a) + (k % 2) * 4.0f, 0.0f, 700.0f * std::cos(a)},
            glm::angleAxis(1.5708f, glm::vec3(0, 1, 0)));
        Bike& b = *o.GetComponent<Bike>();
        b.AIMode = AI_MODE::AI;
        b.BotLevel = 2;
        b.ResetFromDatabase(client, false, true, 9, 0.9f);
        bikes.push_back(&b);
    }
    world.RunPendingStarts();
    auto stepOnce = [&] {
        world.clock().BeginFixedStep();
        if (detail)
            for (Bike* b : bikes)
                b->BikeControl->ExtraEffects = true;
        world.FixedUpdateAll();
        physics.Step(kStep);
        world.clock().EndFixedStep();
        physics.DeliverEvents();
    };
    for (int i = 0; i < 250; ++i) // up to speed, on the path
        stepOnce();
    for (auto _ : state)
        stepOnce();
    state.counters["bikes"] = n;
    GameManager::GameMode = Game_MODE::MainBase;
}

// Bullet's raycast vehicle: box chassis, two wheels in line, driving straight.
void BM_BulletRaycastVehicle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn(&dispatcher, &broadphase, &solver, &config);
    dyn.setGravity(btVector3(0, -9.81f, 0));

    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    RoadMesh(v, idx);
    btTriangleMesh tm;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        tm.addTriangle({a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
    }
    btBvhTriangleMeshShape roadShape(&tm, true);
    btRigidBody road(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &roadShape));
    dyn.addRigidBody(&road);

    btBoxShape chassisShape(btVector3(0.15f, 0.45f, 0.95f));
    btDefaultVehicleRaycaster raycaster(&dyn);
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (int k = 0; k < n; ++k) {
        btVector3 inertia;
        chassisShape.calculateLocalInertia(490.0f, inertia);
        btTransform start;
        start.setIdentity();
        start.setOrigin(btVector3(-900.0f + 4.0f * (k % 20), 1.0f, -900.0f + 8.0f * (k / 20)));
        states.push_back(std::make_unique<btDefaultMotionState>(start));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(490.0f, states.back().get(), &chassisShape, inertia)));
        btRigidBody* body = bodies.back().get();
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(btVector3(1, 1, 0)); // no roll, like ours
        dyn.addRigidBody(body);
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
        btRaycastVehicle* veh = vehicles.back().get();
        veh->setCoordinateSystem(0, 1, 2);
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        veh->addWheel(btVector3(0, -0.4f, 0.87f), down, axle, 0.2f, 0.32f, tuning, true);
        veh->addWheel(btVector3(0, -0.4f, -0.53f), down, axle, 0.2f, 0.32f, tuning, false);
        dyn.addVehicle(veh);
    }
    auto stepOnce = [&] {
        for (auto& veh : vehicles) {
            veh->applyEngineForce(1500.0f, 1);
            veh->setSteeringValue(0.01f, 0);
        }
        dyn.stepSimulation(kStep, 0);
    };
    for (int i = 0; i < 250; ++i)
        stepOnce();
    for (auto _ : state)
        stepOnce();
    state.counters["bikes"] = n;
    for (auto& veh : vehicles)
        dyn.removeVehicle(veh.get());
    for (auto& b : bodies)
        dyn.removeRigidBody(b.get());
    dyn.removeRigidBody(&road);
}

} // namespace

BENCHMARK(BM_OurBike)->ArgsProduct({{1, 6, 20}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond);
