// The race scene's look for a baked track: the road with its markings, kerbs, verges,
// run-off, barriers, the scenery items (trees, buildings, rocks, lamps, billboards ...),
// police lights, and the sky, sun, ambient light and fog of the track's setting.
//
// Static scenery is merged into one mesh per square of ground so that a whole track costs a
// few dozen draw calls; squares wholly beyond the fog from the main camera are switched off
// (SceneryCuller on the root). Billboards are separate objects tagged "Billboard" under the root,
// pivot at their foot and picture on their +Z, facing the road (the cameras module turns
// them to the camera about +Y). Meshes are plain CPU data until their first draw, so
// this runs with no GL context.
#pragma once

struct BakedTrack;

namespace engine {
class World;
}

// Creates the objects under one root "TrackScenery" and sets RenderSettings (sky, fog,
// ambient) and a sun Light for the track.
void BuildTrackScenery(engine::World& world, const BakedTrack& track);
