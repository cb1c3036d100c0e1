/*
 * Turns a baked track into scene objects. Both BuildTrack overloads pass Build a callback that
 * creates objects, so one sequence of steps serves a loading scene and a live world. Build hangs
 * the waypoints, grid and checkpoints under the path object, fills in PathAI once they exist, then
 * makes the meshes, radar points and intro anchor without a parent. The returned TrackScene holds
 * plain pointers, while the components keep the baked data alive through their shared pointer.
 */
#include "game/tracks/TrackBuilder.h"

#include "game/tracks/PathAI.h"
#include "game/tracks/RefPoint.h"
#include "game/tracks/StartPositions.h"
#include "game/tracks/TrackCorridor.h"
#include "game/tracks/TrackLayers.h"
#include "game/tracks/Waypoint.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoadContext.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Create = std::function<engine::GameObject&(std::string, engine::GameObject*)>;

// The mesh must be a member of the given track: the filter stores its address, and only the shared
// pointer beside it keeps that address valid.
engine::GameObject* MeshObject(const Create& create, const std::shared_ptr<const BakedTrack>& track,
                               const TrackMesh& mesh, const char* name) {
    engine::GameObject& go = create(name, nullptr);
    go.SetTag(mesh.tag);
    go.SetLayer(mesh.layer);
    auto& filter = go.AddComponent<TrackMeshFilter>();
    filter.Track = track;
    filter.Mesh = &mesh;
    // The object sits at the origin, so the world-space vertices are its local ones.
    go.AddComponent<engine::MeshCollider>().SetMesh(mesh.vertices, mesh.indices);
    return &go;
}

TrackScene Build(const Create& create, const std::shared_ptr<const BakedTrack>& track) {
    TrackScene out;
    const BakedTrack& t = *track;

    // This has to stay the first create call, because the World overload puts the first object it
    // makes to sleep and expects it to be the path.
    engine::GameObject& root = create("Path", nullptr);
    out.root = &root;

    // The path object must be the direct parent, since Waypoint::CalcPos looks for PathAI there
    // and nowhere higher.
    for (const BakedWaypoint& w : t.waypoints) {
        engine::GameObject& go = create("Waypoint " + std::to_string(w.index), &root);
        go.transform().SetPositionAndRotation(w.position, w.rotation);
        auto& wp = go.AddComponent<Waypoint>();
        wp.Light = w.light;
        wp.Sign = w.sign;
        wp.Index = w.index;
        out.waypoints.push_back(&wp);
    }

    engine::GameObject& gridObject = create("StartPositions", &root);
    gridObject.transform().SetPositionAndRotation(t.grid.position, t.grid.rotation);
    out.grid = &gridObject.AddComponent<StartPositions>();

    for (const BakedCheckpoint& c : t.checkpoints) {
        engine::GameObject& go = create("CheckPoint " + std::to_string(c.index), &root);
        go.transform().SetPositionAndRotation(c.position, c.rotation);
        go.SetLayer(TrackLayers::Trigger);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(c.size);
        box.SetIsTrigger(true);
        out.checkpoints.push_back({&go, c.size, c.index});
    }

    // Added once its children exist, so that its lists are complete when it wakes.
    auto& path = root.AddComponent<PathAI>();
    path.StartPosHW = t.grid.StartPosHW;
    path.StartPosCount = t.grid.StartPosCount;
    path.StartPosition = out.grid;
    path.PathWidth = t.PathWidth;
    path.MinDistToWaypoin = t.MinDistToWaypoin;
    // Waypoint::CalcPos reads this and the lane count below when a waypoint starts. A width of 3
    // with 5 lanes gives offsets 3, 1.5, 0, -1.5 and -3.
    path.WaypointWidth = t.WaypointWidth;
    path.WaypointPositionCnt = t.WaypointPositionCnt;
    path.Waypoints = out.waypoints;
    path.TotalMilage = t.length;
    path.Corridor = std::make_shared<const TrackCorridor>(track);
    out.path = &path;
    root.AddComponent<TrackInfo>().Track = track;

    out.road = MeshObject(create, track, t.road, "Road");
    out.verge = MeshObject(create, track, t.verge, "Verge");
    out.runoff = MeshObject(create, track, t.runoff, "RunOff");
    out.barrier = MeshObject(create, track, t.barrier, "Barrier");

    out.radarRef1 = &create("RadarRef1", nullptr);
    out.radarRef1->transform().SetPosition(t.radar.RadarRef1);
    out.radarRef1->AddComponent<RefPoint>();
    out.radarRef2 = &create("RadarRef2", nullptr);
    out.radarRef2->transform().SetPosition(t.radar.RadarRef2);
    out.radarRef2->AddComponent<RefPoint>();

    out.introAnchor = &create("CamStartAnim", nullptr);
    out.introAnchor->AddComponent<RefPoint>();
    auto& anim = out.introAnchor->AddComponent<TrackIntroAnimation>();
    anim.Keys = t.intro;
    // Puts the anchor at the first key before any Update has run; with no keys it stays where it
    // was created.
    if (!t.intro.empty())
        out.introAnchor->transform().SetPositionAndRotation(t.intro.front().position,
                                                            t.intro.front().rotation);
    return out;
}

} // namespace

// Clamps to the first or last key outside their times. With no keys the outputs are left
// untouched, so callers must pass in a valid pose.
void TrackIntroAnimation::Sample(float t, glm::vec3& position, glm::quat& rotation) const {
    if (Keys.empty())
        return;
    if (t <= Keys.front().time || Keys.size() == 1) {
        position = Keys.front().position;
        rotation = Keys.front().rotation;
        return;
    }
    if (t >= Keys.back().time) {
        position = Keys.back().position;
        rotation = Keys.back().rotation;
        return;
    }
    std::size_t i = 0;
    // Finds the segment containing t, stopping early enough that Keys[i + 1] exists. With keys at
    // 0, 2 and 5 s, t = 3 gives i = 1 and u = 1/3 below.
    while (i + 2 < Keys.size() && Keys[i + 1].time <= t)
        ++i;
    const IntroCameraKey& a = Keys[i];
    const IntroCameraKey& b = Keys[i + 1];
    // The divisor is positive even if two keys share a time: the search steps past equal times,
    // and t is below the last key's time here.
    const float u = (t - a.time) / (b.time - a.time);
    // Catmull-Rom through the key positions (ends repeated), so the camera glides through them.
    const glm::vec3 p0 = i > 0 ? Keys[i - 1].position : a.position;
    const glm::vec3 p3 = i + 2 < Keys.size() ? Keys[i + 2].position : b.position;
    const float u2 = u * u, u3 = u2 * u;
    position = 0.5f * ((2.0f * a.position) + (-p0 + b.position) * u +
                       (2.0f * p0 - 5.0f * a.position + 4.0f * b.position - p3) * u2 +
                       (-p0 + 3.0f * a.position - 3.0f * b.position + p3) * u3);
    // The eased fraction makes turning start and stop gently at each key: u = 0.25 gives about
    // 0.16, u = 0.5 stays 0.5.
    rotation = glm::slerp(a.rotation, b.rotation, u * u * (3 - 2 * u));
}

void TrackIntroAnimation::Start() {
    m_startTime = engine::Time::time();
}

void TrackIntroAnimation::Update() {
    glm::vec3 p = transform().position();
    glm::quat q = transform().rotation();
    // Narrowed to float after the subtraction, so the time since Start is converted and not the
    // whole clock reading.
    Sample(static_cast<float>(engine::Time::time() - m_startTime), p, q);
    transform().SetPositionAndRotation(p, q);
}

TrackScene BuildTrack(engine::SceneLoadContext& ctx, const std::shared_ptr<const BakedTrack>& track) {
    return Build(
        [&](std::string name, engine::GameObject* parent) -> engine::GameObject& {
            return ctx.CreateObject(std::move(name), parent);
        },
        track);
}

TrackScene BuildTrack(engine::World& world, const std::shared_ptr<const BakedTrack>& track) {
    engine::GameObject* root = nullptr;
    TrackScene out = Build(
        [&](std::string name, engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& go = world.CreateObject(std::move(name), parent);
            // The path's object sleeps until its children and lists are complete, as in a
            // scene load.
            if (!root) {
                root = &go;
                go.SetActive(false);
            }
            return go;
        },
        track);
    // Waking the path only after Build returns lets PathAI find its lists, grid and corridor
    // already set.
    root->SetActive(true);
    return out;
}
