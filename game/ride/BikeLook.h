// The look and sound of one bike as plain state: what the renderer draws and the audio
// layer plays. The controller writes it in its physics step; nothing here touches a
// device, so the ride simulation runs headless and tests read it directly.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

// One looping or one-shot sound attached to the bike (fully 3D: spatial blend 1,
// audible from 3 m at full volume down to nothing at 30 m).
struct BikeSound {
    std::string clip;    // clip name; empty when the source does not exist yet
    float volume = 0.0f; // 0..1
    float pitch = 1.0f;  // playback rate
    bool loop = false;
    bool playing = false;
    bool exists = false; // created by the controller's set-up
    float dopplerLevel = 1.0f;
    float minDistance = 3.0f;  // metres
    float maxDistance = 30.0f; // metres
    float length = 0.0f;       // clip length, seconds (one-shots stop after it)
    float elapsed = 0.0f;      // seconds played since the last Play()
    int playCount = 0; // how many times Play() was called: the audio layer starts a clip on its change
    // Starts the clip from its beginning.
    void Play() {
        playing = true;
        elapsed = 0.0f;
        ++playCount;
    }
    void Stop() { playing = false; }
};

// A skid or grass trail: laid while `laying`, then left where it lies.
struct BikeMark {
    enum class Kind { Skid = 0, Grass = 1 };
    Kind kind = Kind::Skid;
    glm::vec3 start{0.0f}; // world position where it began
    glm::vec3 end{0.0f};   // world position where it ended (or is now)
};

struct BikeLook {
    // --- sounds ---
    BikeSound audSkid, audDirt, audEngineOn, audEngineOff, audChangeGear, audImpact;

    // --- particle emission rates, particles per second ---
    float EffSkidSmokeRate = 0.0f;
    float EffTireSmokeRate = 0.0f;
    float EffDirtRate = 0.0f;
    float EffGrassSmokeRate = 0.0f;
    bool GrassSmokeActive = false;
    int BackfireCount = 0; // exhaust backfires fired (the effect's object switches itself off)

    // --- lights and model ---
    bool BrakeLightOn = false;
    bool GarageLightsOn = false;
    float GarageBrakeLightIntensity = 0.0f;
    bool RiderVisible = true;
    bool TopCameraActive = false;
    int SuitIndex = 0;
    int HelmetIndex = 0;
    // Model holder angles in degrees: (pitch, 0, -lean).
    glm::vec3 ModelEuler{0.0f};
    glm::vec3 MufflerEuler{0.0f}; // muffler local Euler angles, degrees
    float FrontWheelSpin = 0.0f;  // wheel mesh rotation about its axle, degrees
    float RearWheelSpin = 0.0f;
    float AnimHLean = 0.0f; // animator float "HLean"
    float AnimSpeed = 0.0f; // animator float "Speed"

    // --- material parameters ---
    float TireSpeedFront = 0.0f; // "_Speed" of the tyres (motion blur), 0..1
    float TireSpeedRear = 0.0f;
    float TireDirtFront = 0.0f; // "_Dirt"
    float TireDirtRear = 0.0f;
    glm::vec4 BodyPos{0.0f};   // "_BodyPos" of the body material
    float ShadowVangle = 0.0f; // "_Vangle" of the shadow material
    float RoadSpeed = 0.0f;    // "_Speed" of the track's road material (player's bike only)
    bool RoadSpeedWritten = false;

    // --- shadow ---
    glm::vec3 ShadowPosition{0.0f};
    glm::quat ShadowRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // --- marks: at most one skid and one grass trail laid at a time ---
    bool SkidMarkLaying = false;
    bool GrassMarkLaying = false;
    BikeMark SkidMark, GrassMark;                   // the ones being laid
    std::vector<BikeMark> LeftMarks;                // detached marks (kept, never removed by the bike)
    static constexpr std::size_t MaxLeftMarks = 64; // oldest dropped beyond this
};
