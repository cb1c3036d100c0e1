/*
 * Turns a bike's commands into wheel torque, braking and steering, and derives its lean, sounds,
 * marks and smoke from the motion that results. ResetFromDatabase loads the figures first; Step
 * then runs one fast tick each time and three slower ones at their own intervals. The fast tick
 * measures SpeedKMH and takes over the inputs, and the later ticks build on both. ExtraEffects,
 * decided in the slowest tick, switches ground probes, gear changes and effects on for bikes that
 * matter to the player. Visible results gather in Look, while forces go straight to the rigid body
 * and wheel colliders.
 */
#include "game/ride/BikeController.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeRace.h"
#include "game/state/GameState.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Below this speed (km/h) a computer bike easing off the throttle no longer brakes.
constexpr float kAICrawlSpeed = 10.0f;
// The engine's speed on the overrun (off the throttle or braking) as a throttle share.
constexpr float kOverrunThrottle = 0.6f;
// How far past its own top speed a bike may be carried (downhill, a push), as a factor.
constexpr float kTopSpeedMargin = 1.1f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * kDeg, glm::vec3(0, 1, 0)) *
           glm::angleAxis(deg.x * kDeg, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * kDeg, glm::vec3(0, 0, 1));
}

// The body's roll in degrees (the Z of its Z-X-Y Euler angles).
float RollOf(const glm::quat& q) {
    // Yaw leaves the heights of both axes alone and pitch scales the two by the same cosine, so
    // their ratio depends on the roll alone.
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    return std::atan2(right.y, up.y) / kDeg;
}

// The same rotation with its roll cleared: heading and pitch kept.
glm::quat WithoutRoll(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    // Rounding can push the component slightly past 1, where asin would return NaN, hence the
    // clamp. The sign flips because a positive pitch tips the forward axis down.
    const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float yaw = std::atan2(f.x, f.z);
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

// The front wheel's curves serve as the template for both wheels: whatever shape the rear curves
// had is overwritten, and only the stiffness comes from the arguments.
void SetStiffness(engine::WheelCollider& front, engine::WheelCollider& rear, float forward, float side) {
    engine::WheelFrictionCurve f = front.forwardFriction;
    f.stiffness = forward;
    rear.forwardFriction = f;
    front.forwardFriction = f;
    engine::WheelFrictionCurve s = front.sidewaysFriction;
    s.stiffness = side;
    rear.sidewaysFriction = s;
    front.sidewaysFriction = s;
}

void CreateAudioSource(BikeSound& s, const std::string& clip, float volume, bool loop, bool playNow,
                       float length) {
    // Starting from a blank sound drops the play position and pitch left over from an earlier
    // ride. Looping sounds can pass a length of 0 because AdvanceSounds does not touch them.
    s = BikeSound{};
    s.clip = clip;
    s.volume = volume;
    s.loop = loop;
    s.exists = true;
    s.length = length;
    if (playNow)
        s.Play();
}

} // namespace

void BikeController::Awake() {
    MyBike = GetComponent<Bike>();
    MyRigidBody = GetComponent<engine::Rigidbody>();
    if (MyRigidBody)
        MyRigidBody->SetMaxAngularVelocity(2.0f);
    MyBoxCollider = GetComponent<engine::BoxCollider>();
    if (MyBoxCollider)
        m_colliderCenter = MyBoxCollider->center();
}

// After cloning, these pointers must lead to the copy's own parts instead of the source's. A new
// pointer member that refers to part of the bike needs a line here too.
void BikeController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MyBike);
    map.Remap(MyBikeObject);
    map.Remap(MyRigidBody);
    map.Remap(FrontWheelCollider);
    map.Remap(RearWheelCollider);
    map.Remap(COM);
    map.Remap(TopCamera);
    map.Remap(MyBoxCollider);
    map.Remap(Shadow);
    map.Remap(EffExGunshot);
}

bool BikeController::PersonDriven() const {
    return MyBike && MyBike->PersonDriven();
}

// During a mission the race decides who the player is, whatever the bike's AIMode says; without a
// mission, AIMode decides.
bool BikeController::IsPlayerBike() const {
    if (!MyBike)
        return false;
    if (BikeRace::HasMission())
        return BikeRace::IsPlayerBike(MyBike);
    return MyBike->AIMode == AI_MODE::Player;
}

// Must run before the first Step, as the steering limits, grip and difficulty come from here. With
// refreshBike false, a running bike keeps its inputs, sounds, gear and lean while its figures are
// replaced. Garage mode sets only the collider, the constraints and the shared parts at both ends.
void BikeController::ResetFromDatabase(BikeObject* myBikeObj, const BikeUpgrade& myIGDBBike, bool refreshBike,
                                       float difficulty, bool garageMode) {
    MyBikeObject = myBikeObj;
    MyBikeIGDB = myIGDBBike;
    if (!MyBike)
        MyBike = GetComponent<Bike>();
    const AI_MODE mode = MyBike ? MyBike->AIMode : AI_MODE::AI;

    // 1. Centre of mass from the model.
    if (COM && MyBikeObject && MyBikeObject->COMTran) {
        // The position is set in world space and read back in local space, because the rigid body
        // takes its centre of mass relative to itself.
        COM->SetPosition(MyBikeObject->COMTran->position());
        if (MyRigidBody)
            MyRigidBody->SetCenterOfMass(COM->localPosition());
    }

    if (garageMode) {
        // 2. The garage bike stands still on its stand.
        if (MyBoxCollider)
            MyBoxCollider->SetSize(GarageColliderSize);
        if (MyRigidBody)
            MyRigidBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    } else {
        // 3. Race set-up.
        if (TopCameraOn && TopCamera)
            TopCamera->SetActive(true);
        Look.TopCameraActive = TopCameraOn && TopCamera;
        // Difficulty starts at 1 and TickVHP eases it towards this value for computer bikes, so a
        // handicap or boost does not cut in abruptly at the start.
        DesDifficulty = PersonDriven() ? 1.0f : difficulty;
        Difficulty = 1.0f;
        // 4. Steering limits and skid thresholds by who drives.
        MaxSteeringAngle = MyBikeIGDB.Ply_MaxSteeringAngle;
        // Equal limits cancel the speed blend in TickHP, which leaves a computer bike the same
        // lock at any speed. For other modes the lock moves from the maximum to the minimum as the
        // blend rises.
        MinSteeringAngle = mode == AI_MODE::AI ? MaxSteeringAngle : MyBikeIGDB.Ply_MinSteeringAngle;
        MaxAngleSpeed = MyBikeIGDB.Ply_MaxAngleSpeed;
        SkidMarkForwFric = mode == AI_MODE::AI ? MyBikeIGDB.AI_SkidForw : MyBikeIGDB.Ply_SkidForw;
        SkidMarkSideFric = mode == AI_MODE::AI ? MyBikeIGDB.AI_SkidSide : MyBikeIGDB.Ply_SkidSide;
        // 5. Race collider; the body may pitch and turn but never roll.
        if (MyBoxCollider)
            MyBoxCollider->SetSize(RaceColliderSize);
        if (MyRigidBody)
            MyRigidBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
        // 6. Grip: the template's curves with this bike's stiffness.
        if (FrontWheelCollider && RearWheelCollider) {
            if (mode == AI_MODE::AI)
                SetStiffness(*FrontWheelCollider, *RearWheelCollider, MyBikeIGDB.AI_ForwardStiffness,
                             MyBikeIGDB.AI_SideStiffness);
            else
                SetStiffness(*FrontWheelCollider, *RearWheelCollider, MyBikeIGDB.Ply_ForwardStiffness,
                             MyBikeIGDB.Ply_SideStiffness);
        }
        // 7. A fresh start.
        if (refreshBike) {
            // Inputs are cleared because TickVHP does not read new ones while the mission is
            // starting; old throttle would otherwise carry over into the countdown.
            InputMotor = InputSteer = 0.0f;
            CreateAudioSource(Look.audSkid, clipSkid, 0.0f, true, true, 0.0f);
            CreateAudioSource(Look.audDirt, clipDirt, 0.0f, true, true, 0.0f);
            CreateAudioSource(Look.audEngineOn, MyBikeObject ? MyBikeObject->clipEngineOn : "", 1.0f, true,
                              true, 0.0f);
            CreateAudioSource(Look.audEngineOff, MyBikeObject ? MyBikeObject->clipEngineOff : "", 1.0f, true,
                              true, 0.0f);
            CreateAudioSource(Look.audChangeGear, MyBikeObject ? MyBikeObject->clipSiftGear : "", 1.0f, false,
                              false, GearClipLength);
            CreateAudioSource(Look.audImpact, clipCrash, 1.0f, false, false, CrashClipLength);
            Look.audEngineOn.dopplerLevel = Look.audEngineOff.dopplerLevel = Look.audSkid.dopplerLevel = 0.0f;

            const bool person = PersonDriven();
            // A person keeps the first suit, and an empty list also gives index 0, so the random
            // draw is never made over an empty range.
            Look.SuitIndex =
                person || SuitTextures.empty() ? 0 : engine::Random::Range(0, int(SuitTextures.size()));
            Look.HelmetIndex =
                person || HelmetTextures.empty() ? 0 : engine::Random::Range(0, int(HelmetTextures.size()));

            if (EffExGunshot && MyBikeObject && MyBikeObject->ExhaustPos)
                EffExGunshot->transform().SetPositionAndRotation(MyBikeObject->ExhaustPos->position(),
                                                                 MyBikeObject->ExhaustPos->rotation());
            GearNo = 1;
            GearRatio = 0.2f;
            VertAngle = LeanAngle = HLeaAnimator = 0.0f;
            Braking = Reversing = false;
            OnRoad = true;
        }
    }

    // 8. Both modes: no marks being laid; the materials' start values.
    DetachMark(true);
    // Marks still being laid are closed and moved to the finished ones, so the next ride does not
    // stretch an old mark to its new position.
    DetachMark(false);
    if (MyBikeObject && MyBikeObject->BodyRenderer)
        Look.BodyPos = glm::vec4(MyBikeObject->BodyRenderer->transform().position(), 0.0f);
    Look.TireDirtFront = Look.TireDirtRear = 0.0f;
    Look.TireSpeedFront = Look.TireSpeedRear = 0.0f;
}

void BikeController::FixedUpdate() {
    Step(engine::Time::fixedDeltaTime());
}

// The fast tick comes first so that the slower ones see this step's inputs and speed. A slower
// tick is handed delTime times its interval, the time since it last ran. The counter wraps at
// 30000, so an interval keeps its even spacing across the wrap if it divides 30000.
void BikeController::Step(float delTime) {
    Frame = (Frame + 1) % 30000;
    TickVHP(delTime);
    if (Frame % HighPriorIntrvl == 0)
        TickHP(delTime * HighPriorIntrvl);
    if (Frame % LowPriorIntrvl == 0)
        TickLP();
    if (Frame % VLowPriorIntrvl == 0)
        TickVLP(delTime * VLowPriorIntrvl);
}

void BikeController::AdvanceSounds(float delTime) {
    // Only the one-shot sounds run out. CheckGear depends on this: it holds back the next shift's
    // sound and kick until the gear sound has ended.
    for (BikeSound* s : {&Look.audChangeGear, &Look.audImpact}) {
        if (!s->playing)
            continue;
        s->elapsed += delTime;
        if (s->elapsed >= s->length)
            s->playing = false;
    }
}

// Needs both MyBike and MyRigidBody. The order matters: the lean uses the speed and steering angle
// of earlier ticks, and SpeedKMH is renewed only near the end, for the ticks that follow.
void BikeController::TickVHP(float delTime) {
    const Game_MODE gameMode = BikeRace::GameMode();
    const AI_MODE mode = MyBike->AIMode;
    AdvanceSounds(delTime);

    // 1. Commands.
    if (gameMode != Game_MODE::MissionStarting) {
        // While the mission is starting, the last inputs stay in force, which after a fresh reset
        // means zero.
        InputMotor = MyBike->BikeAxisVert;
        InputSteer = MyBike->BikeAxisHor;
    }
    // 2. The computer driver's throttle follows its wanted speed.
    if (mode == AI_MODE::AI) {
        MaxSpeed = std::min(MyBike->DesWayPointSpeed, MyBikeIGDB.MaxSpeed);
        // The curve gives throttle by how close the bike is to its wanted speed, and the rider's
        // own axis value can only lower it. The added 0.01 keeps the division finite when the
        // wanted speed is zero.
        InputMotor = AIDeviation *
                     std::min(curvInputMotor.Evaluate(SpeedKMH / (MaxSpeed + 0.01f)), MyBike->BikeAxisVert);
        // A deviation drifts back to 1, closing its gap at a rate of 1 per second. Difficulty
        // moves at 0.05 per second, so after 20 seconds about a third of its gap is still left.
        AIDeviation += Clamp01(delTime) * (1.0f - AIDeviation);
        Difficulty += Clamp01(0.05f * delTime) * (DesDifficulty - Difficulty);
    }

    // 3. Visual lean and pitch of the model.
    CheckLean(delTime);
    Look.ModelEuler = glm::vec3(VertAngle, 0.0f, -LeanAngle);
    if (MyBike->transBikeObjects)
        MyBike->transBikeObjects->SetLocalRotation(FromEuler(Look.ModelEuler));

    // 4. Detail near the player.
    if (ExtraEffects) {
        // Lets the bumps that AlignWheels adds on rough ground die away; at a 0.02 s step a tenth
        // of the angle goes each time.
        VertAngle += Clamp01(5.0f * delTime) * (0.0f - VertAngle);
        if (MyBikeObject) {
            const glm::vec3 r(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                              engine::Random::Range(-1.0f, 1.0f));
            // The shake is added to the rest angle rather than to the last one, so the muffler
            // cannot wander off.
            Look.MufflerEuler = MyBikeObject->MufflerInitRot + r * MyBikeObject->MufflerVibrate;
            if (MyBikeObject->Muffler)
                MyBikeObject->Muffler->SetLocalRotation(FromEuler(Look.MufflerEuler));
        }
        // One turn per minute is 6 degrees per second: 500 rpm over 0.02 s adds 60 degrees. fmod
        // keeps the angle small, so it loses no precision on a long ride.
        if (FrontWheelCollider)
            Look.FrontWheelSpin =
                std::fmod(Look.FrontWheelSpin + FrontWheelCollider->rpm() * 6.0f * delTime, 360.0f);
        if (RearWheelCollider)
            Look.RearWheelSpin =
                std::fmod(Look.RearWheelSpin + RearWheelCollider->rpm() * 6.0f * delTime, 360.0f);
        if (Reversing) {
            Look.audEngineOn.pitch = 1.0f;
        } else {
            // The two engine sounds cross-fade with volumes that add up to 1, so the overrun sound
            // comes up exactly as the throttle sound goes down.
            const float vol = Clamp01(BiasVol + std::max(MyBike->BikeAxisVert, 0.0f) * FacVol * EngineRPM);
            Look.audEngineOn.volume = vol;
            Look.audEngineOff.volume = 1.0f - vol;
            Look.audEngineOn.pitch +=
                Clamp01(3.0f * delTime) * (BiasPitchRPM + SoundRPM * FacPitchRPM - Look.audEngineOn.pitch);
            // The overrun sound is the same engine at the same speed.
            Look.audEngineOff.pitch = Look.audEngineOn.pitch;
        }
        if (MyBoxCollider && MyBikeObject && MyBikeObject->LeanSat != 0.0f) {
            // The body itself stays upright, so the box is shifted and widened to cover the
            // leaning model. At half of LeanSat the centre moves 0.25 sideways and the width is
            // 0.4; upright it is centred and 0.15 wide.
            const float share = LeanAngle / MyBikeObject->LeanSat;
            glm::vec3 c = MyBoxCollider->center();
            glm::vec3 s = MyBoxCollider->size();
            c.x = share * 0.5f;
            s.x = std::fabs(share) * 0.5f + 0.15f;
            MyBoxCollider->SetCenter(c);
            MyBoxCollider->SetSize(s);
        }
    }

    // 5. Measured speed, signed by the direction of travel. No bike goes faster than its
    // figures allow (a long fall or a push would otherwise carry it far beyond them).
    engine::Transform& tr = transform();
    glm::vec3 v = MyRigidBody->velocity();
    // A Difficulty below 1 does not lower this cap. For a top speed of 200 km/h at Difficulty 1 it
    // is 220 km/h, or 61.1 m/s. A top speed of zero turns the cap off.
    const float cap = std::max(Difficulty, 1.0f) * MyBikeIGDB.MaxSpeed * kTopSpeedMargin / 3.6f;
    if (cap > 0.0f && glm::dot(v, v) > cap * cap) {
        v *= cap / glm::length(v);
        MyRigidBody->SetVelocity(v);
    }
    float raw = glm::length(v) * 3.6f;
    if (glm::dot(v, tr.forward()) < 0.0f)
        raw = -raw;
    // The curve has the last word on speed, so torque, gears and brakes work with the scaled value
    // while the cap above works with the real velocity.
    SpeedKMH = SpeedScale.Evaluate(raw);

    // 6. Kilometres.
    MyBike->Milage += SpeedKMH * delTime / 3600.0f;

    // 7. The body never rolls: all lean is the model's.
    const glm::quat q = tr.localRotation();
    // The small tolerance avoids rewriting the rotation on every step for mere rounding noise.
    if (std::fabs(RollOf(q)) > 1e-3f)
        tr.SetLocalRotation(WithoutRoll(q));

    // 8. Downforce grows with speed.
    MyRigidBody->AddForce(glm::vec3(0.0f, ArtNAcc * SpeedKMH / 200.0f, 0.0f),
                          engine::ForceMode::Acceleration);
}

// Reads OnAir, OnRoad, Reversing and GearRatio, so TickHP must refresh these before calling it.
// One wheel off the ground is enough to cut the drive, since either failed probe sets OnAir.
float BikeController::DriveTorque() const {
    if (OnAir)
        return 0.0f;
    const float maxTorque = MyBikeIGDB.MaxMotorTorque;
    // Reverse ignores how far the throttle is pulled. It pushes with a fifth of the full torque at
    // standstill and fades to nothing at -15 km/h.
    if (Reversing)
        return maxTorque * -0.2f * std::max(SpeedKMH / 15.0f + 1.0f, 0.0f);
    const float top = Difficulty * MyBikeIGDB.MaxSpeed;
    // Off the road above 50 km/h the drive is turned round at half strength, so the throttle slows
    // the bike until it is back at a speed the ground allows.
    const float k = (std::fabs(SpeedKMH) > 50.0f && !OnRoad) ? -0.5f : 1.0f;
    // The last factor is a limiter that bites only in the final 1.8 % before top speed. With a top
    // of 200 km/h it stays at 0.9 up to 196.4, is 0.5 at 198 and reaches 0 at 200.
    const float t = Difficulty * maxTorque * curvGearTorque.Evaluate(GearRatio) * InputMotor *
                    std::min(50.0f * (1.0f - SpeedKMH / top), 0.9f);
    // Negative values are cut before k is applied; otherwise a negative throttle off the road
    // would turn into forward drive.
    return std::max(0.0f, t) * k;
}

// The order is fixed by what each call leaves behind: CheckGear sets GearRatio, AlignWheels sets
// OnRoad and OnAir, CheckBrake sets Reversing, and DriveTorque needs them all.
void BikeController::TickHP(float delTime) {
    if (ExtraEffects)
        CheckGear();
    AlignWheels(delTime);
    CheckBrake();

    const float torque = DriveTorque();

    // With no throttle, a bike rolling backwards loses a fifth of its velocity per tick, so it
    // comes to rest instead of creeping down a slope.
    if (std::fabs(MyBike->BikeAxisVert) < 0.1f && SpeedKMH < 0.0f)
        MyRigidBody->SetVelocity(MyRigidBody->velocity() * 0.8f);

    // Blend 0 gives the maximum lock and 1 the minimum: with limits of 40 and 10 degrees, a blend
    // of 0.5 allows 25.
    const float blend = Clamp01(curvSteer.Evaluate(SpeedKMH / MaxAngleSpeed));
    LastSteerAngle = std::clamp(InputSteer, -1.0f, 1.0f) *
                     (MaxSteeringAngle + (MinSteeringAngle - MaxSteeringAngle) * blend);
    LastMotorTorque = torque;
    if (FrontWheelCollider) {
        FrontWheelCollider->steerAngle = LastSteerAngle;
        FrontWheelCollider->motorTorque = 0.0f;
    }
    if (RearWheelCollider)
        RearWheelCollider->motorTorque = torque;
}

void BikeController::TickLP() {
    Look.AnimSpeed = SpeedKMH;
}

// ExtraEffects affects more than looks. Without it CheckGear does not run, so the torque curve
// keeps using the last GearRatio, and AlignWheels reports road under both wheels without probing.
void BikeController::TickVLP(float delTime) {
    if (IsPlayerBike() || (MyBike && BikeRace::IsOpponentBike(MyBike))) {
        ExtraEffects = true;
    } else {
        const Bike* player = BikeRace::PlayerBike();
        if (player) {
            const glm::vec3 d = player->transform().position() - transform().position();
            // The limit is a squared distance, so detail starts at about 15.8 metres from the
            // player.
            ExtraEffects = glm::dot(d, d) < 250.0f;
        } else {
            ExtraEffects = false;
        }
    }
    if (ExtraEffects) {
        PlaySkidAudio(delTime);
        if (IsPlayerBike()) {
            Look.RoadSpeed = std::clamp(SpeedKMH * 0.01f, 0.0f, 0.99f);
            Look.RoadSpeedWritten = true;
        }
    } else {
        Look.EffSkidSmokeRate = 0.0f;
    }
}

// Lean follows the steering angle actually set on the front wheel in the last TickHP, not the raw
// input. The curve is read with the absolute value and the sign restored afterwards, so both sides
// lean alike.
void BikeController::CheckLean(float delTime) {
    if (!MyBikeObject)
        return;
    const AI_MODE mode = MyBike->AIMode;
    const float s = FrontWheelCollider ? FrontWheelCollider->steerAngle : 0.0f;
    const float x = s * MyBikeObject->HorizontalLean * MyBikeObject->curvLeanSpeed.Evaluate(SpeedKMH);
    float target = MyBikeObject->curvLeanFWAngle.Evaluate(std::fabs(x));
    if (x < 0.0f)
        target = -target;
    const float sat = MyBikeObject->LeanSat;
    const float r = mode == AI_MODE::Player ? 3.0f : 1.5f;
    // At a 0.02 s step the player's bike closes 6 % of the gap to its target lean and the others 3
    // %, so the player's bike answers faster.
    LeanAngle += Clamp01(r * delTime) * (std::clamp(target, -sat, sat) - LeanAngle);
    if (ExtraEffects) {
        const float w = mode == AI_MODE::Player ? 0.5f : 1.0f;
        // The rider's body moves with both the lean and the steering input. At full right lean and
        // full right steering the player's value heads for 0.5 + 1 = 1.5.
        HLeaAnimator += Clamp01(2.0f * delTime) * (w * LeanAngle / sat + InputSteer - HLeaAnimator);
        Look.AnimHLean = HLeaAnimator;
    }
}

void BikeController::CheckGear() {
    // CheckGear runs before CheckBrake in the same tick, so the Braking it tests for a backfire is
    // still the previous tick's.
    const float prevRPM = EngineRPM;
    const int prevGear = GearNo;
    const float maxSpeed = MyBikeIGDB.MaxSpeed;
    // The added 0.01 lifts a speed exactly on a boundary into the upper gear: with six gears at
    // half the top speed, 3.01 rounds up to 4. It also gives gear 1 at standstill, and the clamp
    // does so when rolling backwards.
    GearRatio = SpeedKMH / maxSpeed;
    // Past the top speed (downhill, a tow) the bike stays in its top gear.
    GearNo =
        std::clamp(static_cast<int>(std::ceil(GearRatio * GearCount + 0.01f)), 1, std::max(GearCount, 1));

    float e = 1.0f;
    if (BikeRace::GameMode() != Game_MODE::MissionStarting) {
        // Each gear covers an equal band of speed, and the revs climb from its lower to its upper
        // end. With five gears and a top of 200 km/h a band is 40 wide; at 100 km/h in third the
        // share is (100 - 80) / 40 = 0.5.
        const float b = maxSpeed / GearCount;
        e = FacGearRatio * GearRatio + (std::fabs(SpeedKMH) - b * (GearNo - 1)) / b;
    }
    // Uses the rider's axis rather than InputMotor, so the engine can be revved while the mission
    // is starting, when e stays at 1.
    EngineRPM = BiasRPM + e * (std::max(MyBike->BikeAxisVert, 0.0f) + 0.2f) * FacRPM;
    // The sound follows the engine, which the rear wheel keeps turning in gear whether the
    // rider is on the throttle, off it or on the brake: off the throttle it runs a little
    // lower, never down to idle while the bike is still fast.
    SoundRPM = BiasRPM + e * (std::max(MyBike->BikeAxisVert, kOverrunThrottle) + 0.2f) * FacRPM;

    // A backfire now and then when the player lifts off.
    if (MyBike->AIMode == AI_MODE::Player && !Braking && EngineRPM < 0.8f && EngineRPM - prevRPM < -0.01f) {
        if (engine::Random::Range(0, 2) == 0) {
            ++Look.BackfireCount;
            if (EffExGunshot)
                EffExGunshot->SetActive(true);
        }
    }
    // While the gear sound is still playing, a further shift changes GearNo but gives neither kick
    // nor sound, so quick shifts do not pile up impulses on the body.
    if (GearNo != prevGear && !Look.audChangeGear.playing) {
        MyRigidBody->AddRelativeTorque(glm::vec3(100.0f, 0.0f, 0.0f), engine::ForceMode::Impulse);
        Look.audChangeGear.Play();
    }
}

// Does nothing when no such mark is being laid, so callers can run it on every tick. A full list
// loses its oldest mark first.
void BikeController::DetachMark(bool skid) {
    bool& laying = skid ? Look.SkidMarkLaying : Look.GrassMarkLaying;
    if (!laying)
        return;
    laying = false;
    if (Look.LeftMarks.size() >= BikeLook::MaxLeftMarks)
        Look.LeftMarks.erase(Look.LeftMarks.begin());
    Look.LeftMarks.push_back(skid ? Look.SkidMark : Look.GrassMark);
}

// Overwrites the current mark without storing it, so callers must check that none is being laid.
// Start and end coincide until later ticks move the end.
void BikeController::StartMark(bool skid, const glm::vec3& at) {
    bool& laying = skid ? Look.SkidMarkLaying : Look.GrassMarkLaying;
    BikeMark& mark = skid ? Look.SkidMark : Look.GrassMark;
    laying = true;
    mark.kind = skid ? BikeMark::Kind::Skid : BikeMark::Kind::Grass;
    mark.start = mark.end = at;
}

void BikeController::AlignWheels(float delTime) {
    OnRoad = true;
    OnAir = false;
    // Distant bikes skip the two raycasts and count as on the road. Open marks are closed here, or
    // they would later stretch across the gap to wherever the bike is next seen in detail.
    if (!ExtraEffects) {
        DetachMark(false);
        DetachMark(true);
        Look.EffDirtRate = 0.0f;
        Look.EffGrassSmokeRate = 0.0f;
        return;
    }
    ShadowPos = ShadowNorm = glm::vec3(0.0f);
    const float s = SpeedKMH;
    const float w = std::sin(static_cast<float>(engine::Time::time()) * 25.0f);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    float dirtTarget = 0.0f;
    int hits = 0;

    auto probe = [&](engine::WheelCollider* wheel, engine::RaycastHit& hit) {
        // A missing wheel or physics world counts as a miss, which the code below treats as being
        // in the air.
        if (!wheel || !physics)
            return false;
        // The ray reaches as far as the tyre can at full suspension travel, so a hit means the
        // wheel could touch the ground.
        return physics->Raycast(wheel->worldCenter(), wheel->down(),
                                wheel->suspensionDistance + wheel->radius, engine::kAllLayers, hit, false,
                                MyRigidBody);
    };

    engine::RaycastHit hit;
    if (probe(FrontWheelCollider, hit)) {
        ++hits;
        ShadowPos += 0.5f * hit.point;
        ShadowNorm += 0.5f * hit.normal;
        if (!hit.collider->CompareTag("Road")) {
            OnRoad = false;
            // Rough ground shakes the model's pitch by a sine times a random factor. The size
            // grows with speed up to 30 km/h, where it reaches 1.5 degrees per tick.
            VertAngle += std::min(s, 30.0f) * 0.05f * w * engine::Random::Value();
            Look.GrassSmokeActive = true;
        }
    } else {
        OnAir = true;
    }

    if (probe(RearWheelCollider, hit)) {
        ++hits;
        ShadowPos += 0.5f * hit.point;
        ShadowNorm += 0.5f * hit.normal;
        if (!hit.collider->CompareTag("Road")) {
            OnRoad = false;
            const int n = std::min(static_cast<int>(s), 50);
            Look.EffDirtRate = static_cast<float>(n);
            Look.EffGrassSmokeRate = 10.0f * n;
            Look.audDirt.volume = Clamp01(s / 50.0f);
            if (!Look.GrassMarkLaying)
                StartMark(false, hit.point);
            Look.GrassMark.end = hit.point;
            dirtTarget = 1.0f;
        } else {
            Look.EffDirtRate = Look.EffGrassSmokeRate = 0.0f;
            Look.audDirt.volume = 0.0f;
            DetachMark(false);
        }
        // The skid mark is started and ended in PlaySkidAudio, which runs less often; moving its
        // end here keeps the mark up with the wheel in between.
        if (Look.SkidMarkLaying)
            Look.SkidMark.end = hit.point;
    } else {
        Look.EffDirtRate = Look.EffGrassSmokeRate = 0.0f;
        DetachMark(false);
        OnAir = true;
    }

    Dirt += (dirtTarget - Dirt) * Clamp01(DirtTimeMltplr * delTime);
    Look.TireSpeedFront = Look.TireSpeedRear = Clamp01(SpeedKMH / FullBlurSpeedKMH);
    Look.TireDirtRear = Dirt;

    // The shadow lies between the two ground hits; with one hit it is doubled to that hit,
    // with none it stays where it was.
    if (hits > 0) {
        glm::vec3 pos = ShadowPos * (2.0f / hits);
        glm::vec3 norm = ShadowNorm;
        if (glm::dot(norm, norm) < 1e-8f)
            norm = glm::vec3(0, 1, 0);
        norm = glm::normalize(norm);
        Look.ShadowPosition = pos + norm * 0.02f;
        // Forward axis along the normal, up axis along the bike's forward direction.
        const glm::vec3 fwd = transform().forward();
        // Removing the part along the normal lays the bike's forward direction flat on the ground.
        // Nothing is left if the bike points straight along the normal, hence the fallback.
        glm::vec3 up = fwd - norm * glm::dot(fwd, norm);
        if (glm::dot(up, up) < 1e-8f)
            up = glm::vec3(0, 1, 0);
        up = glm::normalize(up);
        // This order of the cross product makes the three axes right-handed, which quat_cast needs
        // to yield a proper rotation.
        const glm::vec3 right = glm::cross(up, norm);
        Look.ShadowRotation = glm::quat_cast(glm::mat3(right, up, norm));
        if (Shadow)
            Shadow->SetPositionAndRotation(Look.ShadowPosition, Look.ShadowRotation);
    }
    if (MyBikeObject && MyBikeObject->LeanSat != 0.0f)
        Look.ShadowVangle = LeanAngle / MyBikeObject->LeanSat * 1.5f;
}

float BikeController::BrakingDecel() const {
    const float radius = RearWheelCollider ? RearWheelCollider->radius : 0.32f;
    const float mass = MyRigidBody ? MyRigidBody->mass() : 490.0f;
    if (radius <= 0.0f || mass <= 0.0f)
        return 0.0f;
    // The 1.2 matches CheckBrake at full braking: the whole torque at the rear plus a fifth at the
    // front. Torque over radius is force, and force over mass is deceleration; 1000 N·m with the
    // fallback radius and mass gives about 7.7 m/s².
    return 1.2f * MyBikeIGDB.BrakeTorque / (radius * mass);
}

void BikeController::CheckBrake() {
    const float b = MyBikeIGDB.BrakeTorque;
    const float i = InputMotor;
    float front = 0.0f, rear = 0.0f;
    if (MyBike->AIMode != AI_MODE::AI) {
        // Coasting applies a drag that grows with speed, equal on both wheels, and clears both
        // flags so the brake light goes out.
        if (std::fabs(i) < 0.05f) {
            Braking = Reversing = false;
            front = rear = SpeedKMH * ClutchFriction;
        } else if ((i < 0.0f && SpeedKMH > 1.0f) || (i > 0.0f && SpeedKMH < -1.0f)) {
            // A command against the direction of travel brakes first. With a torque of 500 and an
            // input of -0.8 the rear wheel gets 400 and the front 80.
            Braking = true;
            Reversing = false;
            front = std::fabs(i) * b / 5.0f;
            rear = std::fabs(i) * b;
        } else {
            Braking = false;
            // Reverse engages only once the forward speed is down to 1 km/h or less, so a held
            // brake turns into reverse drive after the bike has all but stopped.
            Reversing = i < 0.0f;
        }
    } else {
        // Easing off the throttle brakes a computer bike into a turn, but not one that has
        // come down to a crawl: there the brake outweighs the reduced throttle and the bike
        // would stand still for good.
        if (i < 0.4f && SpeedKMH > kAICrawlSpeed) {
            front = (1.0f - std::fabs(i)) * b / 5.0f;
            rear = (1.0f - std::fabs(i)) * b;
        } else {
            // A strong dodge brakes as well, from a BotAvoidDir beyond 0.1 either way. The factor
            // has no upper limit: 0.25 gives 2.5 times the normal torque.
            const float a = std::fabs(MyBike->BotAvoidDir) * 10.0f;
            if (a > 1.0f) {
                Braking = true;
                front = a * b / 5.0f;
                rear = a * b;
            } else {
                Braking = false;
            }
        }
        // Braking is wider than the brake torque: between 0.4 and 0.6 throttle a computer bike
        // shows its brake light though only a dodge puts torque on the wheels.
        if (i < 0.6f)
            Braking = true;
    }
    // The wheel takes no negative brake torque (engine braking while rolling backwards).
    LastFrontBrake = std::max(front, 0.0f);
    LastRearBrake = std::max(rear, 0.0f);
    if (FrontWheelCollider)
        FrontWheelCollider->brakeTorque = LastFrontBrake;
    if (RearWheelCollider)
        RearWheelCollider->brakeTorque = LastRearBrake;

    Look.BrakeLightOn = Braking;
    if (MyBikeObject) {
        if (MyBikeObject->BrakeLightOff)
            MyBikeObject->BrakeLightOff->SetActive(!Braking);
        if (MyBikeObject->BrakeLightON)
            MyBikeObject->BrakeLightON->SetActive(Braking);
    }
}

void BikeController::PlaySkidAudio(float delTime) {
    BikeSound& skid = Look.audSkid;
    if (!skid.exists)
        return;
    engine::WheelHit wh;
    float fs = 0.0f, ss = 0.0f;
    if (RearWheelCollider && RearWheelCollider->GetGroundHit(wh)) {
        fs = wh.forwardSlip;
        ss = wh.sidewaysSlip;
    }
    if (OnRoad && SpeedKMH > 1.0f) {
        // Slip is measured against this bike's own thresholds, so 1 is the point where skidding
        // begins in either direction. Ratios of 1.5 and 0.5 pull the volume towards their mean, 1.
        const float a = std::fabs(fs) / SkidMarkForwFric;
        const float c = std::fabs(ss) / SkidMarkSideFric;
        if (a > 1.0f || c > 1.0f) {
            skid.volume = Clamp01(skid.volume + Clamp01(5.0f * delTime) * ((a + c) * 0.5f - skid.volume));
        } else {
            // Without slip the sound fades by 1 per second, and the restarted timer makes the next
            // skid wait out the smoke delays again.
            skid.volume = Clamp01(skid.volume - delTime);
            SkidMarkTimer = 0.0f;
        }
        // Braking adds the share of top speed to the volume even without slip, so hard stops on
        // the road are heard and leave marks.
        if (Braking)
            skid.volume = Clamp01(skid.volume + SpeedKMH / MyBikeIGDB.MaxSpeed);
        const float rateSkid = MyBikeObject ? MyBikeObject->EffSkidSmokeRate : 0.0f;
        const float rateTire = MyBikeObject ? MyBikeObject->EffTireSmokeRate : 0.0f;
        // Smoke stays off until the delay has passed, then rises in a straight line with the skid
        // time up to the model's full rate.
        Look.EffSkidSmokeRate =
            std::min(std::max(SkidMarkTimer - SkidMarkStartDelay, 0.0f) / SkidMarkReachMax, 1.0f) * rateSkid;
        Look.EffTireSmokeRate =
            std::min(std::max(SkidMarkTimer - TireSmokeStartDelay, 0.0f) / TireSmokeReachMax, 1.0f) *
            rateTire;
        SkidMarkTimer += delTime;
    } else {
        skid.volume = Clamp01(skid.volume - delTime);
        SkidMarkTimer = 0.0f;
        Look.EffSkidSmokeRate = Look.EffTireSmokeRate = 0.0f;
    }
    SkidMarkTimer = std::clamp(SkidMarkTimer, 0.0f, TireSmokeReachMax);

    // The volume, not the slip itself, decides about marks. As it fades gradually, a mark goes on
    // after the slip ends: from 0.6 it takes half a second to fall to 0.1.
    if (skid.volume > 0.1f && !Look.SkidMarkLaying)
        StartMark(true, RearWheelCollider ? wh.point : transform().position());
    else if (skid.volume <= 0.1f && Look.SkidMarkLaying)
        DetachMark(true);
}

void BikeController::OnCollisionEnter(const engine::Collision& collision) {
    const float rel = glm::length(collision.relativeVelocity);
    if (rel <= 10.0f || !MyRigidBody)
        return;
    Look.audImpact.Play();
    // Harder hits leave a smaller share of the speed: just above the threshold of 10 about half
    // remains, and at 20 a quarter. The threshold also keeps the factor below 1, so a hit cannot
    // speed the bike up.
    MyRigidBody->SetVelocity(MyRigidBody->velocity() * (5.0f / rel));
}
