// A small world for ride tests: a World with its PhysicsWorld stepped by the headless main
// loop at the fixed step (one physics step per frame), the game database loaded from
// content/db, ground made of MeshColliders (a flat straight, a ring road), a track path of
// a few waypoints, and bikes built from the bike template.
#pragma once

#include "engine/app/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/profile/GameClient.h"
#include "game/ride/AI_MODE.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class Bike;
class BikeController;
class PathAI;
namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

class RideFixture {
public:
    RideFixture();
    ~RideFixture();

    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::HeadlessRunner runner{world, 0.02, 7};
    GameClient client{true};

    // A flat quad of tagged ground: x in [-halfWidth, halfWidth], z in [zFrom, zTo], at y = 0.
    engine::GameObject& AddFlat(float zFrom, float zTo, float halfWidth, const std::string& tag = "Road");
    // A ring road around the origin between two radii, tagged "Road", with grass around it.
    engine::GameObject& AddRing(float innerRadius, float outerRadius, int segments = 96);
    // A wall (static box) across the road.
    engine::GameObject& AddWall(const glm::vec3& centre, const glm::vec3& size);
    // A track path through the given points (closed back to the first), each waypoint facing
    // the next one; `lanes` lanes `laneWidth` apart at most.
    // `light` is the speed class of every waypoint (0 green .. 3 red).
    PathAI& AddPath(const std::vector<glm::vec3>& points, int light = 0, int lanes = 1,
                    float laneHalfWidth = 0.0f, float pathWidth = 30.0f);

    // A bike of type `uid`, reset for a race at `levels` (all four) in `mode`, standing at
    // `position` facing `yawDegrees` (0 = +Z).
    Bike& AddBike(int uid, AI_MODE mode, const glm::vec3& position = glm::vec3(0.0f), float yawDegrees = 0.0f,
                  int level = 0, float difficulty = 1.0f);

    // Runs physics steps (one frame each).
    void Run(float seconds);
    void Steps(int count) { runner.RunFrames(count); }

    static float Speed(const Bike& bike); // the controller's SpeedKMH
    static engine::Rigidbody& Body(const Bike& bike);
};
