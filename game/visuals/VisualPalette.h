// The colours and settings of the game's look in one place: the bike classes' paint, the
// models' shapes and accents, and each track setting's sky, sun, fog and ground.
#pragma once

#include <glm/glm.hpp>

#include <string>

// Paint of a bike class ("C", "B", "A", "S", "SS"): main body colour and its trim.
struct ClassPaint {
    glm::vec4 body;
    glm::vec4 trim;
};
// Unknown classes get the "C" paint.
ClassPaint PaintForClass(const std::string& bikeClass);
// The class of a bike type: the loaded database's when it has the bike, else the built-in list.
std::string ClassOfBike(int bikeUid);

// The shape of one bike model (all lengths in metres).
struct BikeStyle {
    int fairing = 2;         // 0 naked, 1 half fairing, 2 full race fairing
    float tankLength = 0.5f; // along the bike
    float tankHeight = 0.22f;
    float tailRise = 0.12f; // how high the tail section climbs behind the seat
    int muffler = 0;        // 0 low on the right, 1 high under the tail, 2 one each side
    glm::vec4 accent{1.0f}; // stripes, rims
    glm::vec4 frame{0.15f, 0.15f, 0.16f, 1.0f};
    float screen = 0.18f; // windscreen height (full and half fairings)
};
BikeStyle StyleOfBike(int bikeUid);

// A track's setting: how it looks at a glance.
struct TrackLook {
    const char* setting = "valley";
    glm::vec4 skyZenith, skyHorizon, skyGround;
    glm::vec4 fog;
    float fogStart = 120.0f, fogEnd = 900.0f; // metres (linear)
    glm::vec4 ambient;
    glm::vec4 sunColor;
    float sunIntensity = 1.0f;
    glm::vec3 sunDirection{0.3f, -0.8f, 0.5f}; // the way the light travels
    glm::vec4 ground, groundAlt;               // the land beyond the run-off (two tones)
    glm::vec4 road, roadLine;
    glm::vec4 verge, runoff;
    glm::vec4 barrier, barrierStripe;
    glm::vec4 kerbA{0.85f, 0.1f, 0.1f, 1}, kerbB{0.95f, 0.95f, 0.95f, 1};
    bool water = false;     // sea or harbour water around the land
    float waterDrop = 4.0f; // metres below the lowest road point
    float terrain = 0.0f;   // height of the land rising beside the road (canyon walls), metres
    bool night = false;     // street lamps glow
};
// By the race scene number (1..8); other numbers get the valley look.
const TrackLook& LookForScene(int sceneNo);
