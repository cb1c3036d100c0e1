// Cost of one physics step for two-wheeled vehicles on a 20k-triangle road: our body with
// two WheelColliders against Bullet's own btRaycastVehicle with two wheels, in the same kind
// of world, at the same 50 Hz step. Reported per step; "per_vehicle" is seconds per vehicle
// and step. A speed keeper holds every vehicle near 15 m/s and vehicles go back to the start
// near the road's end; min_up, min_speed and max_speed show that they stayed upright and
// driving (a toppled vehicle would make the figures meaningless).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// Drives equal numbers of vehicles down one shared road in two physics set-ups and times the
// steps. The constants, the road mesh, the start points and the throttle rule are common to both,
// so the set-ups differ in the vehicle model and the world around it. Each benchmark builds its
// world, runs 50 untimed steps, then times a loop that sends far vehicles back, sets the throttle
// and steps once. The counters are worked out after the loop from the vehicles' final state.
constexpr float kDt = 0.02f;
constexpr int kSegments = 1000; // along the road
constexpr int kColumns = 10;    // across: 1000 × 10 quads = 20k triangles
constexpr float kLength = 2000.0f;
constexpr float kWidth = 15.0f;
constexpr float kMass = 200.0f;
constexpr float kRadius = 0.3f;
constexpr float kTravel = 0.2f;
constexpr float kCruise = 15.0f; // m/s

// Gentle bumps along the road (level across it: nobody steers here).
float RoadHeight(float z) {
    // The short wave repeats about every 12.6 m and the long one about every 628 m; the sum stays
    // within 0.35 m of zero. Rows of vertices are 2 m apart, so the mesh has about six of them per
    // short wave.
    return 0.05f * std::sin(z * 0.5f) + 0.3f * std::sin(z * 0.01f);
}

struct RoadMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    RoadMesh() {
        for (int i = 0; i <= kSegments; ++i)
            for (int j = 0; j <= kColumns; ++j) {
                const float z = kLength * i / kSegments;
                // Centres the road on x = 0, from -7.5 to 7.5.
                const float x = kWidth * (static_cast<float>(j) / kColumns - 0.5f);
                vertices.push_back({x, RoadHeight(z), z});
            }
        // Vertices lie row by row, 11 to a row, so at(2, 3) is 2 * 11 + 3 = 25.
        auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kColumns + 1) + j); };
        for (int i = 0; i < kSegments; ++i)
            for (int j = 0; j < kColumns; ++j) {
                // The two triangles of a quad share the diagonal from at(i, j) to at(i + 1, j +
                // 1). Both are wound so that their normals point up; keep that order when changing
                // them.
                indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
};

const RoadMesh& Road() {
    // Built on the first call and then shared, so repeated runs do not generate the mesh again.
    static const RoadMesh road;
    return road;
}

// Start positions spread over lanes and along the road's first stretch.
glm::vec3 StartPoint(int i) {
    // Nine lanes 1.5 m apart, with a new row every 6 m: vehicle 10 is in row 1, lane 1, at x =
    // -4.5, z = 26.
    const float z = 20.0f + 6.0f * static_cast<float>(i / 9);
    return {-6.0f + 1.5f * static_cast<float>(i % 9), RoadHeight(z) + 0.55f, z};
}

// A simple speed keeper, the same for both models.
float Throttle(float speed) {
    // Proportional to the speed error, then limited: 14 m/s gives 60, anything below 12.5 m/s
    // gives the full 150, and above about 16.7 m/s it brakes with -100. The result is a wheel
    // torque.
    return std::clamp((kCruise - speed) * 60.0f, -100.0f, 150.0f);
}

void BM_WheelColliderBikes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::PhysicsWorld physics(world);
    engine::GameObject& ground = world.CreateObject("Road");
    ground.SetTag("Road");
    ground.AddComponent<engine::MeshCollider>().SetMesh(Road().vertices, Road().indices);

    // Plain pointers to objects made through the world. Only the rear wheel is kept, as it alone
    // is driven.
    struct Bike {
        engine::GameObject* root;
        engine::Rigidbody* body;
        engine::WheelCollider* rear;
    };
    std::vector<Bike> bikes;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& root = world.CreateObject("Bike");
        root.transform().SetPosition(StartPoint(i));
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetMass(kMass);
        // Two wheels in line give no support sideways, so roll is locked; the Bullet chassis gets
        // the same through its angular factor.
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
        body.SetMaxAngularVelocity(2.0f);
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.SetSize({0.4f, 0.5f, 1.6f});
        box.SetCenter({0, 0.3f, 0});
        engine::WheelCollider* wheels[2];
        for (int k = 0; k < 2; ++k) {
            engine::GameObject& w = world.CreateObject(k == 0 ? "Front" : "Rear", &root);
            w.transform().SetLocalPosition({0, -0.1f, k == 0 ? 0.7f : -0.7f});
            auto& wheel = w.AddComponent<engine::WheelCollider>();
            wheel.radius = kRadius;
            wheel.suspensionDistance = kTravel;
            wheel.suspensionSpring = {40000.0f, 4000.0f, 0.5f};
            wheels[k] = &wheel;
        }
        bikes.push_back({&root, &body, wheels[1]});
    }
    // One simulated second to settle on the springs before throttle and timing begin.
    for (int i = 0; i < 50; ++i)
        physics.Step(kDt);

    for (auto _ : state) {
        for (std::size_t i = 0; i < bikes.size(); ++i) {
            Bike& b = bikes[i];
            const glm::vec3 p = b.root->transform().position();
            // Height above the road is carried over: the old road height is taken off and the one
            // at z = 20 added, so the vehicle neither drops nor starts inside the ground. x is
            // kept, so it stays in its lane.
            if (p.z > kLength - 50.0f) // back to the start, keeping the speed
                b.body->SetPosition({p.x, p.y - RoadHeight(p.z) + RoadHeight(20.0f), 20.0f});
            b.rear->motorTorque = Throttle(b.body->velocity().z);
        }
        physics.Step(kDt);
    }
    // The flags make this elapsed time / (count * iterations). With 20 vehicles, 1000 steps in 0.1
    // s give 5 µs.
    state.counters["per_vehicle"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Start values that the first vehicle replaces; an up vector's y is 1 when upright and cannot
    // exceed it.
    float minUp = 1, minSpeed = 1e9f, maxSpeed = -1e9f;
    for (Bike& b : bikes) {
        minUp = std::min(minUp, b.root->transform().up().y);
        minSpeed = std::min(minSpeed, b.body->velocity().z);
        maxSpeed = std::max(maxSpeed, b.body->velocity().z);
    }
    state.counters["min_up"] = minUp;
    state.counters["min_speed"] = minSpeed;
    state.counters["max_speed"] = maxSpeed;
}

void BM_BulletRaycastVehicle(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they are declared first and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    // Bullet's array refers to this memory without copying it, so both vectors must outlive the
    // road shape. The indices are copied to int, the type it reads.
    std::vector<int> indices(Road().indices.begin(), Road().indices.end());
    std::vector<glm::vec3> vertices = Road().vertices;
    btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                     static_cast<int>(vertices.size()), &vertices[0].x, sizeof(glm::vec3));
    btBvhTriangleMeshShape roadShape(&array, true);
    // Zero mass makes the body static.
    btRigidBody road(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &roadShape));
    world.addRigidBody(&road);

    // Bullet takes half extents: this is the same 0.4 × 0.5 × 1.6 box as above.
    btBoxShape chassisShape(btVector3(0.2f, 0.25f, 0.8f));
    // A Bullet body's origin is its centre of mass, so the compound is what lets the box sit 0.3 m
    // above it.
    btCompoundShape chassisCompound(false);
    chassisCompound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
                                  &chassisShape);
    btVector3 inertia;
    chassisCompound.calculateLocalInertia(kMass, inertia);
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 40000.0f / kMass; // Bullet's stiffness is per unit of chassis mass
    tuning.m_suspensionCompression = 0.8f;
    tuning.m_suspensionDamping = 1.0f;
    // The tuning wants centimetres: 0.2 m becomes 20.
    tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
    tuning.m_frictionSlip = 1.2f;

    // Bullet holds raw pointers to both objects, and unique_ptr keeps their addresses fixed while
    // the vector grows. The vehicle is declared last so that it is destroyed before the chassis it
    // refers to.
    struct Vehicle {
        std::unique_ptr<btRigidBody> chassis;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };
    std::vector<Vehicle> vehicles;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = StartPoint(i);
        Vehicle v;
        v.chassis = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisCompound, inertia));
        v.chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // A sleeping body would be skipped by the solver and make the step look cheaper.
        v.chassis->setActivationState(DISABLE_DEACTIVATION);
        v.chassis->setAngularFactor(btVector3(1, 1, 0)); // no roll while heading along Z
        world.addRigidBody(v.chassis.get());
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, v.chassis.get(), &raycaster);
        // Axis numbers for right, up and forward: X, Y, Z.
        v.vehicle->setCoordinateSystem(0, 1, 2);
        // Wheel 0 is the front and wheel 1 the rear; the engine force below relies on this order.
        for (int k = 0; k < 2; ++k)
            v.vehicle->addWheel(btVector3(0, -0.1f, k == 0 ? 0.7f : -0.7f), btVector3(0, -1, 0),
                                btVector3(-1, 0, 0), kTravel * 0.5f, kRadius, tuning, k == 0);
        // Registers the vehicle to be updated in each world step; without it the wheels would not
        // act on the chassis.
        world.addAction(v.vehicle.get());
        vehicles.push_back(std::move(v));
    }
    // Zero substeps makes Bullet take exactly one step of kDt instead of dividing it into its own
    // fixed steps.
    for (int i = 0; i < 50; ++i)
        world.stepSimulation(kDt, 0);

    for (auto _ : state) {
        for (Vehicle& v : vehicles) {
            btTransform t = v.chassis->getWorldTransform();
            if (t.getOrigin().z() > kLength - 50.0f) {
                t.getOrigin().setY(t.getOrigin().y() - RoadHeight(t.getOrigin().z()) + RoadHeight(20.0f));
                t.getOrigin().setZ(20.0f);
                v.chassis->setWorldTransform(t);
            }
            // Bullet wants a force at the wheel, so the torque is divided by the radius: 150
            // becomes 500.
            v.vehicle->applyEngineForce(Throttle(v.chassis->getLinearVelocity().z()) / kRadius, 1);
        }
        world.stepSimulation(kDt, 0);
    }
    state.counters["per_vehicle"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    float minUp = 1, minSpeed = 1e9f, maxSpeed = -1e9f;
    for (Vehicle& v : vehicles) {
        minUp =
            std::min(minUp, static_cast<float>(v.chassis->getWorldTransform().getBasis().getColumn(1).y()));
        minSpeed = std::min(minSpeed, static_cast<float>(v.chassis->getLinearVelocity().z()));
        maxSpeed = std::max(maxSpeed, static_cast<float>(v.chassis->getLinearVelocity().z()));
    }
    state.counters["min_up"] = minUp;
    state.counters["min_speed"] = minSpeed;
    state.counters["max_speed"] = maxSpeed;
    // The vehicles and the road are destroyed before the world, so they are taken out first;
    // otherwise it would keep pointers to dead objects.
    for (Vehicle& v : vehicles) {
        world.removeAction(v.vehicle.get());
        world.removeRigidBody(v.chassis.get());
    }
    world.removeRigidBody(&road);
}

BENCHMARK(BM_WheelColliderBikes)->Arg(1)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
