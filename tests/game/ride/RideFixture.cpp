/*
 * Builds the scene that ride tests drive on and steps it without a window. The constructor readies
 * the database, the physics and the global game mode; the Add methods then create ground, walls, a
 * path and bikes in the fixture's own world. Bikes take their levels from the fixture's client
 * record, which AddBike fills before it resets the bike. Nothing moves until Run or Steps is
 * called, except that AddPath runs one frame itself so that the path can finish its start-up.
 */
#include "RideFixture.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeTemplate.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/TrackLayers.h"
#include "game/tracks/Waypoint.h"
#include "tests/support/ShippedDatabase.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

RideFixture::RideFixture() {
    test_support::LoadShippedDatabaseOnce();
    physics.Install(runner.loop());
    GameManager::GameMode = Game_MODE::MissionAction;
}

// The game mode is static and outlives the fixture, so it is put back for the next test. It
// becomes MainBase whatever it was before.
RideFixture::~RideFixture() {
    GameManager::GameMode = Game_MODE::MainBase;
}

engine::GameObject& RideFixture::AddFlat(float zFrom, float zTo, float halfWidth, const std::string& tag) {
    engine::GameObject& g = world.CreateObject("Ground " + tag);
    g.SetTag(tag);
    g.SetLayer(tag == "Road" ? TrackLayers::Road : TrackLayers::Ground);
    // Strips of 50 m keep the triangles a sensible size for the ray tests.
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    // From -20 to 4000 this gives ceil(80.4) = 81 strips of about 49.6 m. The minimum of 1 keeps
    // the division below valid when both ends are equal.
    const int strips = std::max(1, static_cast<int>(std::ceil((zTo - zFrom) / 50.0f)));
    for (int i = 0; i <= strips; ++i) {
        const float z = zFrom + (zTo - zFrom) * i / strips;
        v.push_back({-halfWidth, 0.0f, z});
        v.push_back({halfWidth, 0.0f, z});
    }
    for (int i = 0; i < strips; ++i) {
        const std::uint32_t a = 2 * i;
        // Each strip joins the left and right points a, a + 1 to the next pair a + 2, a + 3. The
        // corner order makes the cross product of the edges point up (+Y) for both triangles;
        // swapping two corners would turn the face downwards.
        idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    g.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    return g;
}

engine::GameObject& RideFixture::AddRing(float innerRadius, float outerRadius, int segments) {
    engine::GameObject& g = world.CreateObject("Ring");
    g.SetTag("Road");
    g.SetLayer(TrackLayers::Road);
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    // Runs one past the last segment, so the final pair of points lies on the first and the ring
    // closes without a wrapped index.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * 3.14159265f * i / segments;
        v.push_back({innerRadius * std::sin(a), 0.0f, innerRadius * std::cos(a)});
        v.push_back({outerRadius * std::sin(a), 0.0f, outerRadius * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = 2 * i;
        // The pairs run from inner to outer edge here, not from left to right as in AddFlat, so
        // the corner order differs to keep the faces pointing up.
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    g.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    // Grass inside and outside, a hair lower so that the road wins where they meet.
    engine::GameObject& grass = world.CreateObject("Grass");
    grass.SetTag("Grass");
    grass.SetLayer(TrackLayers::Ground);
    // One square covers everything, the area beneath the road included, and reaches 100 m past the
    // outer edge along each axis.
    const float r = outerRadius + 100.0f;
    grass.AddComponent<engine::MeshCollider>().SetMesh(
        {{-r, -0.01f, -r}, {r, -0.01f, -r}, {-r, -0.01f, r}, {r, -0.01f, r}}, {0, 2, 1, 1, 2, 3});
    return g;
}

engine::GameObject& RideFixture::AddWall(const glm::vec3& centre, const glm::vec3& size) {
    engine::GameObject& w = world.CreateObject("Wall");
    w.SetTag("Barrier");
    w.SetLayer(TrackLayers::Barrier);
    w.transform().SetPosition(centre);
    w.AddComponent<engine::BoxCollider>().SetSize(size);
    return w;
}

PathAI& RideFixture::AddPath(const std::vector<glm::vec3>& points, int light, int lanes, float laneHalfWidth,
                             float pathWidth) {
    engine::GameObject& root = world.CreateObject("Path");
    // Waypoints first, so that the path finds them when it wakes.
    std::vector<Waypoint*> wps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject& o = world.CreateObject("Waypoint " + std::to_string(i), &root);
        o.transform().SetPosition(points[i]);
        // The index wraps, so with four points the last one (3 + 1) % 4 = 0 faces the first.
        const glm::vec3 next = points[(i + 1) % points.size()];
        o.transform().LookAt(next);
        Waypoint& w = o.AddComponent<Waypoint>();
        w.Index = static_cast<int>(i);
        w.Light = static_cast<Waypoint::LIGHT>(light);
        wps.push_back(&w);
    }
    // Awake of the path reads its settings: set them on a disabled component first.
    root.SetActive(false);
    PathAI& path = root.AddComponent<PathAI>();
    path.Waypoints = wps;
    // At least two lane points are set even for the default single lane. They spread from
    // +laneHalfWidth to -laneHalfWidth, so with the default 0 both lie on the waypoint itself.
    path.WaypointPositionCnt = std::max(lanes, 2);
    path.WaypointWidth = laneHalfWidth;
    path.PathWidth = pathWidth;
    path.MinDistToWaypoin = 1.0f;
    root.SetActive(true);
    // This frame steps the whole world, so bikes added before the path move on by 0.02 s.
    runner.RunFrame(); // Start: lane points and the closed loop
    return path;
}

Bike& RideFixture::AddBike(int uid, AI_MODE mode, const glm::vec3& position, float yawDegrees, int level,
                           float difficulty) {
    engine::GameObject& o = BikeTemplate::Default().Build(world, uid);
    // The yaw is turned into radians for glm; 90 degrees swings the bike from +Z to +X.
    o.transform().SetPositionAndRotation(
        position, glm::angleAxis(yawDegrees * 3.14159265f / 180.0f, glm::vec3(0, 1, 0)));
    Bike& bike = *o.GetComponent<Bike>();
    bike.AIMode = mode;
    bike.BotLevel = level;
    // The uid is used directly as the index into the client's bikes, so it must lie within that
    // list. Two bikes of one uid share the record, and the later call overwrites its levels.
    ClientBike& cb = client.bikes_data[static_cast<std::size_t>(uid)];
    cb.HasBike = 1;
    cb.LvSpeed = cb.LvTorque = cb.LvControl = cb.LvBrake = level;
    // Comes last because the reset is handed the client record, which must already hold ownership
    // and levels, and the mode and bot level are set on the bike by then.
    bike.ResetFromDatabase(client, false, true, uid, difficulty);
    return bike;
}

void RideFixture::Run(float seconds) {
    runner.RunSeconds(seconds);
}

float RideFixture::Speed(const Bike& bike) {
    return bike.BikeControl->SpeedKMH;
}

engine::Rigidbody& RideFixture::Body(const Bike& bike) {
    return *bike.BikeControl->MyRigidBody;
}
