// The track files built into the app (content/tracks/level1.track ... level8.track), by the
// race scene number of the database's Missions table.
#pragma once

#include "game/tracks/TrackDef.h"

#include <string_view>

inline constexpr int BuiltinTrackCount = 8; // scenes 1..8

// The packaged file text of scene `sceneNo` (1..8); empty for any other number.
std::string_view BuiltinTrackText(int sceneNo);
// Parsed; throws TrackError for an unknown scene number.
TrackDef LoadBuiltinTrack(int sceneNo);
