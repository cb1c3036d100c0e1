// The race scenes "Level 1" .. "Level 8", one per built-in track: the baked track (road,
// walls, waypoints, grid), the lap checkpoints with their triggers, the track's colliders
// and the scene's MissionAssets. The mission manager (a main object of the game) prepares
// the race once the scene has loaded.
#pragma once

#include <memory>

namespace engine {
class SceneLoadContext;
class World;
} // namespace engine
struct BakedTrack;

// Registers a scene builder for every built-in track.
void RegisterRaceScenes(engine::World& world);

// The baked built-in track of scene `sceneNo`, baked once per process and shared (the bake
// is deterministic, so every race on a track sees the same objects). Throws TrackError for a
// scene without a track or a track that does not build.
std::shared_ptr<const BakedTrack> BakedRaceTrack(int sceneNo);

// Builds a race scene of `track` into a loading scene (the work is spread over frames).
void BuildRaceScene(engine::SceneLoadContext& ctx, const std::shared_ptr<const BakedTrack>& track);
