// Small tracks and paths for the tests, built in a few lines.
#pragma once

#include "game/tracks/PathAI.h"
#include "game/tracks/StartPositions.h"
#include "game/tracks/TrackDef.h"
#include "game/tracks/Waypoint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace trackfix {

inline constexpr float Pi = 3.14159265358979f;

// Yaw about +Y (radians) that turns +Z towards `dir` (a right turn is positive).
inline glm::quat FacingAlong(glm::vec3 dir) {
    return glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
}

// A path object with one waypoint per point, each facing the next point, woken like a loaded
// scene (Awake on activation; call world.RunPendingStarts() for Start).
struct PathFixture {
    engine::World world;
    engine::GameObject* root = nullptr;
    PathAI* path = nullptr;
    std::vector<Waypoint*> waypoints;

    explicit PathFixture(const std::vector<glm::vec3>& points, float pathWidth = 10,
                         std::vector<Waypoint::LIGHT> lights = {}) {
        root = &world.CreateObject("Path");
        root->SetActive(false);
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& go = world.CreateObject("Waypoint " + std::to_string(i), root);
            const glm::vec3 next = points[(i + 1) % points.size()];
            go.transform().SetPositionAndRotation(points[i], FacingAlong(next - points[i]));
            auto& w = go.AddComponent<Waypoint>();
            w.Index = static_cast<int>(i);
            if (i < lights.size())
                w.Light = lights[i];
            waypoints.push_back(&w);
        }
        path = &root->AddComponent<PathAI>();
        path->PathWidth = pathWidth;
        path->Waypoints = waypoints;
        root->SetActive(true);
        world.RunPendingStarts();
    }
};

// A closed track through the given control points (x, height, z), one checkpoint at the start,
// a one-key intro.
inline TrackDef LoopDef(const std::vector<glm::vec3>& points, float width = 10) {
    TrackDef def;
    def.source = "fixture.track";
    def.name = "Fixture";
    def.scene = 1;
    for (const glm::vec3& p : points)
        def.points.push_back({p.x, p.y, p.z, width, 0});
    def.checkpoints = {0};
    def.intro = {{0, 10, 5, 4, 0}};
    return def;
}

// A circle of `radius` metres round the origin through n control points, starting at (-r, 0, 0)
// heading +Z and turning right all the way.
inline TrackDef CircleDef(float radius, int n = 24, float width = 10) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({-radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return LoopDef(pts, width);
}

// Two straights of `straight` metres joined by half circles of `radius`: a stadium loop,
// starting at the middle of the left straight heading +Z.
inline TrackDef StadiumDef(float straight, float radius, float width = 10) {
    std::vector<glm::vec3> pts;
    const float half = straight * 0.5f;
    for (float z = 0; z < half; z += 20)
        pts.push_back({0, 0, z});
    for (int i = 0; i <= 8; ++i) { // top half circle, turning right
        const float a = Pi * static_cast<float>(i) / 8;
        pts.push_back({radius - radius * std::cos(a), 0, half + radius * std::sin(a)});
    }
    for (float z = half - 20; z > -half; z -= 20)
        pts.push_back({2 * radius, 0, z});
    for (int i = 0; i <= 8; ++i) { // bottom half circle
        const float a = Pi * static_cast<float>(i) / 8;
        pts.push_back({radius + radius * std::cos(a), 0, -half - radius * std::sin(a)});
    }
    for (float z = -half + 20; z < 0; z += 20)
        pts.push_back({0, 0, z});
    return LoopDef(pts, width);
}

} // namespace trackfix
