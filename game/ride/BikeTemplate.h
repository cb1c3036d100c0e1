// The sample bike as data: body mass and drag, body collider sizes, wheel set-up, the
// controller's curves, the camera anchors and one model descriptor per bike type. The
// race scene's mission copies the sample bike for every grid slot; the garage builds
// one for its stand. Build() makes the object tree with its components:
//
//   "Bike"                      Rigidbody, BoxCollider, Bike, BikeController, BikeGarage
//     "COM"                     centre-of-mass marker
//     "FrontWheel", "RearWheel" WheelCollider each
//     "BikeObjects"             model holder (pitched and rolled by the controller)
//       "<model name>" x 13     BikeObject each, with "Rider" ("Suit", "KOlah"), "Body",
//                               "FrontWheel", "RearWheel", "COM", "Muffler", "Exhaust",
//                               "BrakeLightOff", "BrakeLightON", "GarageLights"
//     "CamNear", "CamFar", "CamStick", "CamFinish"   follow-camera anchors
//     "ExGunshot"               exhaust backfire (DisableLater), inactive
//     "Shadow"                  blob shadow
//     "TopCamera"               overhead camera, inactive
//
// Axes: +X right, +Y up, +Z forward; metres, kilograms, seconds, degrees.
#pragma once

#include "engine/core/AnimationCurve.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace engine {
class GameObject;
class World;
} // namespace engine

// One bike type's model: where its parts are and how it leans and sounds.
struct BikeObjectDesc {
    std::string Name;           // model name (the bike's database section name)
    glm::vec3 COM{0.0f};        // centre of mass, bike-local
    glm::vec3 FrontWheel{0.0f}; // front wheel centre at rest, bike-local
    glm::vec3 RearWheel{0.0f};
    glm::vec3 Exhaust{0.0f};
    float HorizontalLean = 0.2f;            // lean input per degree of steering
    float LeanSat = 60.0f;                  // largest lean, degrees
    engine::AnimationCurve curvLeanSpeed;   // lean factor by km/h
    engine::AnimationCurve curvLeanFWAngle; // lean angle by lean input
    std::string clipEngineOn, clipEngineOff, clipSiftGear;
    float EffSkidSmokeRate = 500.0f;
    float EffTireSmokeRate = 500.0f;
};

// Where Build() places a model's part objects, model space. The visuals build each part's
// mesh about the same origin, so both read it from here.
struct BikePartOrigins {
    glm::vec3 body, frontWheel, rearWheel, muffler, brakeLight, rider, helmet;
    static BikePartOrigins Of(const BikeObjectDesc& desc);
};

struct WheelDesc {
    float Mass = 20.0f;               // kg
    float Radius = 0.31f;             // m
    float SuspensionDistance = 0.15f; // m
    float Spring = 35000.0f;          // N/m
    float Damper = 4500.0f;           // N·s/m
    float TargetPosition = 0.5f;      // rest point, fraction of the travel
    float WheelDampingRate = 0.25f;
    float ForceAppPointDistance = 0.0f; // m above the resting wheel's base
    // Friction curves as factors of the wheel's load (stiffness set per bike at reset).
    float FwdExtremumSlip = 0.4f, FwdExtremumValue = 1.0f, FwdAsymptoteSlip = 0.8f, FwdAsymptoteValue = 0.5f;
    float SideExtremumSlip = 0.2f, SideExtremumValue = 1.0f, SideAsymptoteSlip = 0.5f,
          SideAsymptoteValue = 0.75f;
};

struct BikeTemplate {
    static constexpr int ModelCount = 13;

    float Mass = 200.0f;                    // bike and rider, kg
    float Drag = 0.0f;                      // linear damping
    float AngularDrag = 0.05f;              // angular damping
    glm::vec3 Inertia{60.0f, 50.0f, 20.0f}; // principal moments about X (pitch), Y (yaw), Z (roll), kg·m²
    glm::vec3 GarageColliderSize{0.3f, 1.0f, 2.0f};
    glm::vec3 RaceColliderSize{0.3f, 1.0f, 2.0f};
    glm::vec3 ColliderCenter{0.0f, 0.7f, 0.0f};
    WheelDesc Wheel;
    engine::AnimationCurve SpeedScale, curvInputMotor, curvGearTorque, curvSteer;
    float ArtNAcc = -10.0f;
    float ClutchFriction = 0.04f;
    float DirtTimeMltplr = 1.0f;
    int GearCount = 5;
    glm::vec3 CamNear{0.0f, 1.6f, -3.6f}, CamFar{0.0f, 2.2f, -5.5f}, CamStick{0.0f, 1.1f, 0.3f},
        CamFinish{2.5f, 1.2f, 4.0f};
    std::array<BikeObjectDesc, ModelCount> Models; // by bike UID

    // The game's bike template.
    static const BikeTemplate& Default();

    // Builds the sample bike described above in `world` (under `parent` if given), with
    // model `activeUid` active (the others inactive). The Bike gets AIMode AI.
    engine::GameObject& Build(engine::World& world, int activeUid = 0,
                              engine::GameObject* parent = nullptr) const;
};
