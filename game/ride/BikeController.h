// The physics side of one bike: turns its throttle/brake and steering commands into
// rear-wheel drive torque, brake torques and a front steering angle on the bike's rigid
// body and two wheel colliders, and keeps the look and sound of the bike (BikeLook) in
// step with its motion. Only the rear wheel is driven; the front steers; both brake.
//
// It works in the fixed physics step, split into ticks of different rates: every step
// (commands, lean, speed, mileage, no-roll, downforce), every HighPriorIntrvl steps
// (gear, ground probes, brakes, drive torque, steering), every LowPriorIntrvl (animator
// speed) and every VLowPriorIntrvl (detail level, skid sound and smoke). A slower tick
// is handed the time since its last run, so every rate below is per second.
//
// The physical body never rolls: its roll is cleared every step and all lean is visual
// (LeanAngle, applied to the model holder).
//
// Units: speeds in km/h unless named otherwise, angles in degrees, torques in N·m
// (the tuning record's torques are already scaled), times in seconds.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/db/BikeUpgrade.h"
#include "game/ride/BikeLook.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
class Transform;
class WheelCollider;
class Collision;
} // namespace engine

class Bike;
class BikeObject;

class BikeController : public engine::ComponentT<BikeController> {
public:
    engine::AnimationCurve SpeedScale; // signed measured speed (km/h) -> SpeedKMH
    Bike* MyBike = nullptr;
    BikeObject* MyBikeObject = nullptr;
    BikeUpgrade MyBikeIGDB; // the effective tuning record
    engine::Rigidbody* MyRigidBody = nullptr;
    engine::WheelCollider* FrontWheelCollider = nullptr;
    engine::WheelCollider* RearWheelCollider = nullptr;
    engine::Transform* COM = nullptr; // centre-of-mass marker
    bool TopCameraOn = false;
    engine::GameObject* TopCamera = nullptr;
    float ArtNAcc = -10.0f;       // downforce: m/s² along world up per 200 km/h
    float ClutchFriction = 0.04f; // engine braking: brake torque per km/h, throttle released
    engine::BoxCollider* MyBoxCollider = nullptr;
    engine::AnimationCurve curvInputMotor; // computer bikes: throttle by speed / target speed
    float InputMotor = 0.0f;               // throttle (+) or brake/reverse (-), -1..1
    float InputSteer = 0.0f;               // -1 (left) .. 1 (right)
    float VertAngle = 0.0f;                // visual pitch of the model, degrees
    float LeanAngle = 0.0f;                // visual roll of the model, degrees (positive leans right)
    float HLeaAnimator = 0.0f;
    int GearCount = 5;
    int GearNo = 1;
    float GearRatio = 0.2f;                         // SpeedKMH / MaxSpeed, the input of curvGearTorque
    engine::AnimationCurve curvGearTorque;          // torque factor by GearRatio
    engine::AnimationCurve curvSteer;               // max->min steering blend by SpeedKMH / MaxAngleSpeed
    glm::vec3 GarageColliderSize{0.3f, 1.0f, 2.0f}; // body collider size, metres
    glm::vec3 RaceColliderSize{0.3f, 1.0f, 2.0f};
    float SpeedKMH = 0.0f;  // measured signed speed (negative rolling backwards)
    float EngineRPM = 0.0f; // normalised engine speed
    float SoundRPM = 0.0f;  // the engine speed the sound follows (the overrun included)
    bool Braking = false;
    bool Reversing = false;
    bool OnRoad = true; // false when a wheel stands on ground not tagged "Road"
    bool OnAir = false; // true when a wheel probe finds no ground
    float SkidMarkTimer = 0.0f;
    float SkidMarkStartDelay = 0.1f;
    float SkidMarkReachMax = 2.0f;
    float TireSmokeStartDelay = 2.0f;
    float TireSmokeReachMax = 5.0f;
    std::vector<std::string> SuitTextures, HelmetTextures;
    float FullBlurSpeedKMH = 60.0f;
    float DirtTimeMltplr = 1.0f; // per second
    float Dirt = 0.0f;           // rear tyre dirt, 0..1
    glm::vec3 ShadowPos{0.0f}, ShadowNorm{0.0f};
    float FacGearRatio = 0.4f;
    float BiasVol = 0.2f, FacVol = 1.0f;
    float BiasRPM = 0.2f, FacRPM = 2.0f;
    float BiasPitchRPM = 0.5f, FacPitchRPM = 0.5f;
    float DesDifficulty = 1.0f;
    float Difficulty = 1.0f;  // multiplier of drive torque and top speed
    float MaxSpeed = 0.0f;    // computer bikes: current target top speed
    float AIDeviation = 1.0f; // computer bikes: throttle multiplier rising to 1
    float MaxSteeringAngle = 15.0f, MinSteeringAngle = 1.0f, MaxAngleSpeed = 100.0f;
    float SkidMarkForwFric = 0.1f, SkidMarkSideFric = 0.05f;
    int HighPriorIntrvl = 2, LowPriorIntrvl = 5, VLowPriorIntrvl = 10;
    int Frame = 0;             // physics step counter, 0..29999
    bool ExtraEffects = false; // close enough to the player for detail work

    engine::Transform* Shadow = nullptr;        // blob shadow under the bike
    engine::GameObject* EffExGunshot = nullptr; // exhaust backfire effect (DisableLater)
    BikeLook Look;                              // what the renderer draws and the audio layer plays
    // Clips of the bike (the model gives the engine and gear clips).
    std::string clipSkid = "Skid", clipDirt = "Dirt", clipCrash = "Crash";
    float GearClipLength = 0.4f;  // seconds: a gear change within it gives no new kick
    float CrashClipLength = 0.8f; // seconds

    // What the last TickHP handed the wheels (for the display, tests and replays).
    float LastMotorTorque = 0.0f;
    float LastFrontBrake = 0.0f, LastRearBrake = 0.0f;
    float LastSteerAngle = 0.0f;

    // Binds the bike to a model and a tuning record and resets it for the garage or a
    // race. Called by Bike::ResetFromDatabase only.
    void ResetFromDatabase(BikeObject* myBikeObj, const BikeUpgrade& myIGDBBike, bool refreshBike,
                           float difficulty, bool garageMode);

    // Drive torque for the rear wheel in the current state (TickHP's rule).
    float DriveTorque() const;
    // The deceleration a full computer brake gives on the road, m/s²: the rear's brake torque
    // and the front's fifth of it at the wheel's radius, over the body's mass.
    float BrakingDecel() const;
    // Whether this bike is driven by a person (the race's player or opponent bike).
    bool PersonDriven() const;

    // One physics step of `delTime` seconds; FixedUpdate calls it with the fixed step.
    void Step(float delTime);

    void RemapReferences(const engine::CloneMap& map) override;
    // A contact faster than 10 m/s plays the impact sound and slows the bike to 5 m/s
    // relative to what it hit.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void TickVHP(float delTime);
    void TickHP(float delTime);
    void TickLP();
    void TickVLP(float delTime);
    void CheckLean(float delTime);
    void CheckGear();
    void AlignWheels(float delTime);
    void CheckBrake();
    void PlaySkidAudio(float delTime);
    void DetachMark(bool skid);
    void StartMark(bool skid, const glm::vec3& at);
    void AdvanceSounds(float delTime);
    bool IsPlayerBike() const;

    glm::vec3 m_colliderCenter{0.0f}; // body collider centre before the lean moved it
};
