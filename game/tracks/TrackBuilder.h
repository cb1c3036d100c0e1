// Creates a baked track's objects in a race scene:
//
//   "Path"            PathAI, TrackInfo
//     "Waypoint {i}"  Waypoint (pose on the centre line, forward along travel)
//     "StartPositions" StartPositions (the grid frame)
//     "CheckPoint {i}" a trigger BoxCollider spanning the corridor, on layer TrackLayers::Trigger
//                     (the race adds its CheckPoint component with Index i and lists it in
//                     PathAI::CheckPoints)
//   "Road", "Verge", "RunOff", "Barrier"  TrackMeshFilter and a static MeshCollider, with the
//                     mesh's tag and layer (only "Road" is tagged "Road")
//   "RadarRef1", "RadarRef2"  RefPoint at the radar's world reference points
//   "CamStartAnim"    RefPoint + TrackIntroAnimation: the intro camera's animated anchor
//
// The baked track is shared by the objects that draw from it, so it lives as long as they do.
#pragma once

#include "game/tracks/BakedTrack.h"

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class SceneLoadContext;
class World;
} // namespace engine

class PathAI;
class StartPositions;
class Waypoint;

// The whole baked track, on the path object: scenery, radar picture, intro keys for others.
class TrackInfo : public engine::ComponentT<TrackInfo> {
public:
    std::shared_ptr<const BakedTrack> Track;
};

// One of the track's meshes on its object, for the renderer (the object's MeshCollider holds
// a copy for the physics). `Mesh` points into `Track`.
class TrackMeshFilter : public engine::ComponentT<TrackMeshFilter> {
public:
    std::shared_ptr<const BakedTrack> Track;
    const TrackMesh* Mesh = nullptr;
};

// Moves its object along the intro camera keys, from the time it starts: positions and
// rotations are interpolated smoothly between keys (game time); after the last key it holds.
class TrackIntroAnimation : public engine::ComponentT<TrackIntroAnimation> {
public:
    std::vector<IntroCameraKey> Keys;
    // Pose at `t` seconds from the start of the animation.
    void Sample(float t, glm::vec3& position, glm::quat& rotation) const;

protected:
    void Start() override;
    void Update() override;

private:
    double m_startTime = 0;
};

struct TrackCheckpointObject {
    engine::GameObject* object =
        nullptr;              // centre of the trigger box, rotation along the line; has the BoxCollider
    glm::vec3 size{10, 6, 3}; // full box size: across, height, along the line
    int index = 0;
};

struct TrackScene {
    engine::GameObject* root = nullptr; // "Path"
    PathAI* path = nullptr;
    StartPositions* grid = nullptr;
    std::vector<Waypoint*> waypoints; // authored order, without the repeated first one
    std::vector<TrackCheckpointObject> checkpoints;
    engine::GameObject* road = nullptr;
    engine::GameObject* verge = nullptr;
    engine::GameObject* runoff = nullptr;
    engine::GameObject* barrier = nullptr;
    engine::GameObject* radarRef1 = nullptr;
    engine::GameObject* radarRef2 = nullptr;
    engine::GameObject* introAnchor = nullptr; // "CamStartAnim"
};

// Into a loading scene (a scene builder): the objects wake when the scene activates.
TrackScene BuildTrack(engine::SceneLoadContext& ctx, const std::shared_ptr<const BakedTrack>& track);
// Into the world's active scene, awake at once (tests, tools).
TrackScene BuildTrack(engine::World& world, const std::shared_ptr<const BakedTrack>& track);
