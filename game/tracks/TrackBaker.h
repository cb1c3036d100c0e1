// Bakes a track: a closed centripetal Catmull-Rom curve through the control points (heights,
// widths and banking interpolated along it), sampled every few metres, then the road, verge,
// run-off and barrier meshes, the waypoints with their light classes and signs, checkpoints,
// the start grid, scenery, the intro camera path and the radar picture. Deterministic.
// Throws TrackError when the track cannot be built (the message names the source).
#pragma once

#include "game/tracks/BakedTrack.h"
#include "game/tracks/TrackDef.h"

BakedTrack BakeTrack(const TrackDef& def);

// Speed class of a corner of this radius (metres, positive), with the corner radii the
// computer riders can take at the four light speeds.
Waypoint::LIGHT LightForRadius(float radius);
