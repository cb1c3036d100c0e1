// The strict reader of track files (JSON). Every field is checked for its type and range;
// unknown fields are errors too, so a misspelt key never goes unnoticed. Any problem throws
// TrackError naming the source and the field path; the reader never crashes on bad input.
#pragma once

#include "game/tracks/TrackDef.h"

#include <filesystem>
#include <string>
#include <string_view>

// Parses the text of a track file; `source` names it in messages.
TrackDef ParseTrack(std::string_view text, const std::string& source);
// Reads and parses a file (a missing or unreadable file is a TrackError too).
TrackDef ReadTrackFile(const std::filesystem::path& path);
