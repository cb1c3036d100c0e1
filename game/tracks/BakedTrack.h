// A track baked from its TrackDef: everything the race scene is built from. Plain data in
// world space; units metres, seconds, degrees (rotations are quaternions: forward +Z,
// up +Y, right +X of the rotated frame).
#pragma once

#include "game/tracks/TrackDef.h"
#include "game/tracks/Waypoint.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A static triangle mesh: indices in threes, counter-clockwise seen from the side the
// surface faces (the top of the road, the road side of a wall).
struct TrackMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::string tag; // "Road", "Verge", "RunOff", "Barrier"
    int layer = 0;   // see TrackLayers
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// One sample of the smoothed centre line (every few metres, closer in corners).
struct TrackSample {
    glm::vec3 position{0};      // on the road surface, centre of the tarmac
    glm::vec3 forward{0, 0, 1}; // unit tangent, direction of travel
    glm::vec3 right{1, 0, 0};   // unit, across the road to the right (banked)
    glm::vec3 up{0, 1, 0};      // unit surface normal (banked)
    float distance = 0;         // along the line from the start/finish line, metres
    float width = 10;           // tarmac width here
    float bank = 0;             // degrees, positive lowers the right edge
    float curvature = 0;        // signed horizontal curvature, 1/metres; positive turns right
};

struct BakedWaypoint {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0}; // forward along the direction of travel
    Waypoint::LIGHT light = Waypoint::LIGHT::Green;
    Waypoint::SIGN sign = Waypoint::SIGN::None;
    int index = 0;
    float distance = 0; // along the line
};

// Placement of a checkpoint's trigger box: centre, rotation (forward along the line) and
// full size (x across the whole corridor, y height, z depth along the line).
struct BakedCheckpoint {
    int index = 0; // 0 is the start/finish line
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 size{10, 6, 3};
    float distance = 0;
};

// The grid object's pose and the values PathAI needs; `slots` are the world positions that
// StartPositions::CalcPos computes from them (kept here for checks and tools).
struct BakedGrid {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec2 StartPosHW{0, 0};
    int StartPosCount = 0;
    std::vector<glm::vec3> slots;
};

struct SceneryItem {
    std::string kind;
    glm::vec3 position{0}; // on the ground
    float yaw = 0;         // degrees about +Y; 0 faces +Z
    float scale = 1;
    int billboardIndex = -1; // for "billboard": its place in the track's billboard list
};

struct IntroCameraKey {
    float time = 0; // seconds from the start of the intro
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0}; // looking along its forward axis
};

// The radar picture: RGBA8, row 0 at the top (largest world Z). A world point (X, Z) maps to
// pixel coordinates (RefPoses.x + WH.x * (X - RadarRef1.x), RefPoses.y + WH.z * (Z - RadarRef1.z))
// with WH = ((RefPoses.z - RefPoses.x) / (RadarRef2.x - RadarRef1.x), 0,
//            (RefPoses.w - RefPoses.y) / (RadarRef2.z - RadarRef1.z)).
struct RadarMap {
    int width = 256, height = 256;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
    glm::vec4 RefPoses{0, 0, 256, 256};
    glm::vec3 RadarRef1{0}, RadarRef2{0};
};

struct BakedTrack {
    std::string source, name, character;
    int scene = 0;
    float length = 0;                 // metres along the centre line
    float minWidth = 0, maxWidth = 0; // tarmac, metres
    TrackSideDef left, right;         // verge, run-off and barrier beside the tarmac
    float barrierHeight = 0, barrierThickness = 0;

    std::vector<TrackSample> centreLine; // closed: the last sample joins the first
    TrackMesh road, verge, runoff, barrier;

    // PathAI settings
    float PathWidth = 10, MinDistToWaypoin = 1, WaypointWidth = 10;
    int WaypointPositionCnt = 5;
    std::vector<BakedWaypoint> waypoints; // driving order, index = position; not closed
    std::vector<BakedCheckpoint> checkpoints;
    BakedGrid grid;

    std::vector<SceneryItem> scenery;
    std::vector<IntroCameraKey> intro;
    float StartAnimLength = 0; // seconds: the last intro key's time
    RadarMap radar;
};
