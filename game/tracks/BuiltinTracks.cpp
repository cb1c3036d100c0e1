/*
 * Finds the text of a built-in track by scene number and parses it on request. LoadBuiltinTrack
 * relies on BuiltinTrackText returning an empty view for an unknown number and turns that into a
 * TrackError.
 */
#include "game/tracks/BuiltinTracks.h"

#include "game/tracks/TrackError.h"
#include "game/tracks/TrackReader.h"

#include <string>

// A further track needs a declaration here, a case in the switch below and a higher
// BuiltinTrackCount.
std::string_view BuiltinTrackLevel1();
std::string_view BuiltinTrackLevel2();
std::string_view BuiltinTrackLevel3();
std::string_view BuiltinTrackLevel4();
std::string_view BuiltinTrackLevel5();
std::string_view BuiltinTrackLevel6();
std::string_view BuiltinTrackLevel7();
std::string_view BuiltinTrackLevel8();

std::string_view BuiltinTrackText(int sceneNo) {
    switch (sceneNo) {
    case 1:
        return BuiltinTrackLevel1();
    case 2:
        return BuiltinTrackLevel2();
    case 3:
        return BuiltinTrackLevel3();
    case 4:
        return BuiltinTrackLevel4();
    case 5:
        return BuiltinTrackLevel5();
    case 6:
        return BuiltinTrackLevel6();
    case 7:
        return BuiltinTrackLevel7();
    case 8:
        return BuiltinTrackLevel8();
    default:
        return {};
    }
}

TrackDef LoadBuiltinTrack(int sceneNo) {
    // Built first because both the exception and the parser take it; scene 3 gives "level3.track".
    const std::string source = "level" + std::to_string(sceneNo) + ".track";
    const std::string_view text = BuiltinTrackText(sceneNo);
    if (text.empty())
        throw TrackError(source + ": no built-in track for scene " + std::to_string(sceneNo));
    return ParseTrack(text, source);
}
