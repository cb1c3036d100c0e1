// A track as written in a track file (content/tracks/levelN.track, see the README there):
// the closed centre line and everything placed along it. Plain data; TrackReader fills it,
// BakeTrack turns it into meshes, waypoints and the rest.
//
// Units: metres for positions, widths and distances; degrees for angles; seconds for times.
// World axes: +X right, +Y up, +Z forward (seen from above, +Z is the top of the radar map).
// "Distance along the line" is metres from the start/finish line in the driving direction,
// measured on the smoothed centre line, 0 <= d < track length.
#pragma once

#include "game/tracks/Waypoint.h"

#include <string>
#include <vector>

struct TrackControlPoint {
    float x = 0, y = 0, z = 0; // position of the centre line; y is the road height
    float width = 10;          // road width (tarmac, tagged "Road"), metres
    float bank = 0;            // cross-fall, degrees; positive lowers the right edge
};

struct TrackSideDef {
    float verge = 1;     // kerb/shoulder beside the tarmac, metres (not "Road")
    float runoff = 3;    // run-off area beyond the verge, metres (not "Road")
    bool barrier = true; // a wall at the outer edge of the run-off
};

struct TrackLightZone {
    float from = 0, to = 0; // distances along the line; from > to wraps over the start line
    Waypoint::LIGHT light = Waypoint::LIGHT::Green;
};

struct TrackSignMark {
    float at = 0; // distance along the line of the waypoint that carries the sign
    Waypoint::SIGN sign = Waypoint::SIGN::None;
};

struct TrackGridDef {
    int slots = 20;       // StartPosCount
    float side = 4;       // sideways gap between the two columns (StartPosHW.x), metres
    float spacing = 3.5f; // distance along the line from one slot to the next, metres
    float behind = 6;     // distance of slot 0 behind the start line, metres
};

struct TrackSceneryDef {
    std::string kind;          // "tree", "building", "billboard", "lamp", "rock", ... (renderer hint)
    float from = 0, to = 0;    // stretch of the line, distances along the line
    float spacing = 50;        // metres between items along the stretch
    std::string side = "both"; // "left", "right" or "both"
    float offset = 2;          // beyond the outer edge of the run-off, metres
    float scale = 1;           // size hint
};

struct TrackCameraKeyDef {
    float time = 0;   // seconds from the start of the intro
    float at = 0;     // distance along the line of the camera
    float side = 0;   // metres to the right of the centre line (negative: left)
    float height = 3; // metres above the road there
    float lookAt = 0; // distance along the line of the point looked at (1 m above the road)
};

struct TrackDef {
    std::string source; // file name, for messages
    int format = 1;
    std::string name;                      // shown to content authors, not players
    int scene = 0;                         // the race scene "Level {scene}" this track belongs to
    std::string character;                 // one line describing the track
    std::vector<TrackControlPoint> points; // closed loop, in driving order, at least 4
    float startAt = 0; // distance along the line of the start/finish line from control point 0
    TrackSideDef left, right;
    float barrierHeight = 1.2f;    // metres
    float barrierThickness = 0.6f; // metres
    float waypointSpacing = 20;    // longest distance between waypoints, metres (shorter in corners)
    float laneFraction = 0.3f;     // WaypointWidth as a fraction of the road width
    int lanes = 5;                 // WaypointPositionCnt
    bool autoLights = true;        // light classes from the corner radii where no zone applies
    bool autoSigns = true;         // corner signs from the corner radii where no mark applies
    std::vector<TrackLightZone> lights;
    std::vector<TrackSignMark> signs;
    std::vector<float> checkpoints; // distances along the line; the first must be 0 (start/finish)
    TrackGridDef grid;
    std::vector<TrackSceneryDef> scenery;
    std::vector<TrackCameraKeyDef> intro; // at least one key; times ascending
};
