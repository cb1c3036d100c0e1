// One controller step at a time on a bike standing on a real road: drive torque, brakes,
// engine braking, reverse, off-road torque, the computer's brake light, impacts and the
// gear-change kick.
#include "RideFixture.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs one controller step that includes its TickHP (brakes, torque, steering), with the
// detail work (gears, ground probes) switched on or off.
void TickHP(Bike& bike, bool extraEffects = true) {
    BikeController& c = *bike.BikeControl;
    c.ExtraEffects = extraEffects;
    // The counter is put one short of the interval, so the Step below is the one that completes
    // it. Otherwise it would depend on the steps already run whether the torque and brakes were
    // worked out at all.
    c.Frame = c.HighPriorIntrvl - 1;
    c.Step(0.02f);
}

void SetSpeed(Bike& bike, float kmh) {
    // km/h to m/s: 100 becomes 27.8. A negative speed rolls the bike backwards. The whole velocity
    // is replaced, so any sideways or vertical movement left from settling goes too.
    RideFixture::Body(bike).SetVelocity(bike.transform().forward() * (kmh / 3.6f));
}

} // namespace

TEST(BikeController, DriveTorqueAndBrakesByCommandAndSpeed) {
    struct Case {
        const char* what;
        float speed, axis;
        float torque;      // times MaxMotorTorque (the record's, N·m)
        float front, rear; // brake torque; negative: times BrakeTorque
        bool braking, reversing;
    };
    // 0.55 × 0.9 = 0.495 of MaxMotorTorque at full throttle, and half of that at half throttle.
    const float g0 = 0.55f * 0.9f; // torque curve at standstill × the top-speed factor
    // The sign of a brake figure picks its unit. 4.0 is a plain torque, the engine braking of 0.04
    // per km/h at 100 km/h; -0.2 and -1.0 are shares of BrakeTorque, so the front gets a fifth of
    // the rear. Creeping at 0.5 km/h, reverse torque is -0.2 × (0.5 / 15 + 1), about -0.207.
    const Case cases[] = {
        {"full throttle at standstill", 0.0f, 1.0f, g0, 0, 0, false, false},
        {"half throttle at standstill", 0.0f, 0.5f, g0 * 0.5f, 0, 0, false, false},
        {"throttle released at 100 km/h", 100.0f, 0.0f, 0.0f, 4.0f, 4.0f, false, false},
        {"throttle nearly released", 50.0f, 0.04f, 0.04f * g0, 2.0f, 2.0f, false, false},
        {"full brake at 100 km/h", 100.0f, -1.0f, 0.0f, -0.2f, -1.0f, true, false},
        {"half brake at 100 km/h", 100.0f, -0.5f, 0.0f, -0.1f, -0.5f, true, false},
        {"brake while creeping forward", 0.5f, -1.0f, -0.2f * (0.5f / 15.0f + 1.0f), 0, 0, false, true},
        {"brake at standstill: reverse", 0.0f, -1.0f, -0.2f, 0, 0, false, true},
        {"rolling back at 15 km/h", -15.0f, -1.0f, 0.0f, 0, 0, false, true},
        {"throttle while rolling back brakes", -10.0f, 1.0f, g0, -0.2f, -1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row keeps the speed, gear and brakes of one case out of the next.
        RideFixture f;
        f.AddFlat(-50.0f, 50.0f, 10.0f);
        Bike& bike = f.AddBike(3, AI_MODE::Player);
        // The bike settles on its suspension first. The speed is set only afterwards, because
        // these steps would change it.
        f.Run(0.3f);
        BikeController& ctl = *bike.BikeControl;
        SetSpeed(bike, c.speed);
        bike.BikeAxisVert = c.axis;
        // Gears follow the speed; the torque curve reads the share of top speed.
        TickHP(bike);
        const float maxTorque = ctl.MyBikeIGDB.MaxMotorTorque;
        const float b = ctl.MyBikeIGDB.BrakeTorque;
        // Holds as it stands for the rows at standstill, braking or rolling back. A row with
        // throttle above 1 km/h, such as 0.04 at 50 km/h, gets its figure from the curve below
        // instead, and its g0 entry is not used.
        float want = c.torque * maxTorque;
        if (c.speed > 1.0f && c.axis > 0.0f) // the curve at this speed's share of top speed
            want = c.axis * ctl.curvGearTorque.Evaluate(c.speed / ctl.MyBikeIGDB.MaxSpeed) * 0.9f * maxTorque;
        // One per cent of the wanted torque, plus a fixed 0.5 so that rows expecting zero still
        // have some room.
        EXPECT_NEAR(ctl.LastMotorTorque, want, 0.01f * std::fabs(want) + 0.5f);
        EXPECT_NEAR(ctl.LastFrontBrake, c.front < 0 ? -c.front * b : c.front, 0.02f * b + 0.05f);
        EXPECT_NEAR(ctl.LastRearBrake, c.rear < 0 ? -c.rear * b : c.rear, 0.02f * b + 0.05f);
        EXPECT_EQ(ctl.Braking, c.braking);
        EXPECT_EQ(ctl.Reversing, c.reversing);
        // The recorded torque must be what the wheel collider really received, and only the rear
        // wheel drives.
        EXPECT_FLOAT_EQ(ctl.RearWheelCollider->motorTorque, ctl.LastMotorTorque);
        EXPECT_FLOAT_EQ(ctl.FrontWheelCollider->motorTorque, 0.0f);
    }
}

TEST(BikeController, NoDriveAtOrAboveTopSpeedAndBackwardsOffRoad) {
    struct Case {
        const char* what;
        float shareOfTop; // speed / (Difficulty × MaxSpeed)
        const char* ground;
        float factor; // of the torque on the road at that speed
    };
    // The off-road rows differ only in speed: at 40 km/h grass costs nothing, at 60 km/h the
    // torque turns against the bike at half strength although the throttle is fully open.
    const Case cases[] = {
        {"at top speed", 1.0f, "Road", 0.0f},
        {"above top speed", 1.05f, "Road", 0.0f},
        {"off the road at 60 km/h", -60.0f, "Grass", -0.5f},
        {"off the road at 40 km/h", -40.0f, "Grass", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideFixture f;
        f.AddFlat(-50.0f, 50.0f, 10.0f, c.ground);
        Bike& bike = f.AddBike(3, AI_MODE::Player);
        f.Run(0.3f);
        BikeController& ctl = *bike.BikeControl;
        // A positive entry is a share of the bike's top speed; a negative one is a plain speed
        // with its sign turned, so -60 means 60 km/h.
        const float speed = c.shareOfTop > 0 ? c.shareOfTop * ctl.MyBikeIGDB.MaxSpeed : -c.shareOfTop;
        SetSpeed(bike, speed);
        bike.BikeAxisVert = 1.0f;
        TickHP(bike);
        const float onRoad = ctl.curvGearTorque.Evaluate(speed / ctl.MyBikeIGDB.MaxSpeed) * 0.9f *
                             ctl.MyBikeIGDB.MaxMotorTorque;
        EXPECT_NEAR(ctl.LastMotorTorque, c.factor * onRoad, 1.0f);
        EXPECT_EQ(ctl.OnRoad, std::string(c.ground) == "Road");
    }
}

TEST(BikeController, FarComputerBikeKeepsItsStartGearRatio) {
    RideFixture f;
    f.AddFlat(-50.0f, 50.0f, 10.0f);
    Bike& bike = f.AddBike(3, AI_MODE::AI);
    BikeController& ctl = *bike.BikeControl;
    SetSpeed(bike, 150.0f);
    // Without the detail work the gears are not updated: at 150 km/h the ratio and gear are still
    // those the bike started with. The second tick, with it on, brings the ratio up to the speed.
    TickHP(bike, false);
    EXPECT_FLOAT_EQ(ctl.GearRatio, 0.2f);
    EXPECT_EQ(ctl.GearNo, 1);
    TickHP(bike, true);
    EXPECT_NEAR(ctl.GearRatio, 150.0f / ctl.MyBikeIGDB.MaxSpeed, 0.01f);
}

TEST(BikeController, RollingBackWithNoCommandLosesAFifthPerTick) {
    RideFixture f;
    f.AddFlat(-50.0f, 50.0f, 10.0f);
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    f.Run(0.3f);
    SetSpeed(bike, -10.0f);
    // A command this small counts as none. The loss shows in the body's velocity straight after
    // the tick: 10 km/h is 2.78 m/s, and 0.8 of it is 2.22 m/s.
    bike.BikeAxisVert = 0.05f;
    TickHP(bike);
    EXPECT_NEAR(glm::length(RideFixture::Body(bike).velocity()), 0.8f * 10.0f / 3.6f, 0.01f);
}

TEST(BikeController, ComputerBrakeLightAndBrakes) {
    struct Case {
        float throttle, avoid;
        bool light;
        float rear; // times BrakeTorque
    };
    // The light comes on before the brakes do: throttle 0.5 lights it with no brake torque, 0.3
    // brakes at 0.7. Avoiding by 0.15 brakes at 1.5 even with full throttle, while 0.05 changes
    // nothing.
    const Case cases[] = {
        {1.0f, 0.0f, false, 0.0f}, {0.5f, 0.0f, true, 0.0f},  {0.3f, 0.0f, true, 0.7f},
        {0.0f, 0.0f, true, 1.0f},  {1.0f, 0.15f, true, 1.5f}, {1.0f, 0.05f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        RideFixture f;
        f.AddFlat(-50.0f, 50.0f, 10.0f);
        Bike& bike = f.AddBike(3, AI_MODE::AI);
        BikeController& ctl = *bike.BikeControl;
        // With this deviation and a waypoint speed far above the bike's 50 km/h, the throttle
        // command reaches InputMotor unchanged, as checked below.
        ctl.AIDeviation = 1.0f;
        bike.DesWayPointSpeed = 300.0f;
        bike.BikeAxisVert = c.throttle;
        bike.BotAvoidDir = c.avoid;
        SetSpeed(bike, 50.0f);
        TickHP(bike);
        EXPECT_NEAR(ctl.InputMotor, c.throttle, 1e-4f);
        EXPECT_EQ(ctl.Braking, c.light);
        EXPECT_EQ(ctl.Look.BrakeLightOn, c.light);
        EXPECT_NEAR(ctl.LastRearBrake, c.rear * ctl.MyBikeIGDB.BrakeTorque, 0.5f);
        EXPECT_NEAR(ctl.LastFrontBrake, c.rear * ctl.MyBikeIGDB.BrakeTorque / 5.0f, 0.5f);
    }
}

TEST(BikeController, ImpactsAboveTenMetresPerSecondSlowTheBike) {
    struct Case {
        float relative, keep; // m/s, share of velocity kept
        int sounds;
    };
    for (const Case& c :
         {Case{5.0f, 1.0f, 0}, Case{10.0f, 1.0f, 0}, Case{20.0f, 0.25f, 1}, Case{50.0f, 0.1f, 1}}) {
        SCOPED_TRACE(c.relative);
        RideFixture f;
        f.AddFlat(-50.0f, 50.0f, 10.0f);
        Bike& bike = f.AddBike(3, AI_MODE::Player);
        // 72 km/h is 20 m/s, the figure the kept share is multiplied by below. An impact at 20 m/s
        // leaves 5 m/s, one at 50 m/s leaves 2 m/s, and one at exactly 10 m/s costs nothing.
        SetSpeed(bike, 72.0f);
        engine::Collision hit;
        hit.relativeVelocity = glm::vec3(0.0f, 0.0f, -c.relative);
        bike.BikeControl->OnCollisionEnter(hit);
        EXPECT_NEAR(glm::length(RideFixture::Body(bike).velocity()), c.keep * 20.0f, 1e-3f);
        EXPECT_EQ(bike.BikeControl->Look.audImpact.playCount, c.sounds);
    }
}

TEST(BikeController, GearChangeKicksOncePerChangeUnlessTheSoundStillPlays) {
    struct Case {
        float clipLength;
        bool everyChange;
    };
    // A clip of 0.01 s is over within one 0.02 s step, so each change can play it. One of 100 s
    // outlasts the whole run of at most 40 s, so only the first change is heard.
    for (const Case& c : {Case{0.01f, true}, Case{100.0f, false}}) {
        RideFixture f;
        f.AddFlat(-20.0f, 2000.0f, 20.0f);
        Bike& bike = f.AddBike(0, AI_MODE::Player);
        BikeController& ctl = *bike.BikeControl;
        ctl.Look.audChangeGear.length = c.clipLength;
        f.Run(0.3f);
        bike.BikeAxisVert = 1.0f;
        int changes = 0, last = ctl.GearNo;
        float lastRpm = ctl.EngineRPM;
        int rpmDrops = 0;
        for (int i = 0; i < 2000 && ctl.GearNo < 5; ++i) {
            f.Steps(1);
            if (ctl.GearNo != last) {
                ++changes;
                if (ctl.EngineRPM < lastRpm)
                    ++rpmDrops;
                last = ctl.GearNo;
            }
            // Updated after the comparison, so a change is measured against the engine speed one
            // step earlier.
            lastRpm = ctl.EngineRPM;
        }
        EXPECT_EQ(ctl.GearNo, 5);
        EXPECT_GE(changes, 4);
        // Every upshift drops the engine speed.
        EXPECT_EQ(rpmDrops, changes);
        EXPECT_EQ(ctl.Look.audChangeGear.playCount, c.everyChange ? changes : 1);
    }
}

// A full acceleration run and a hard stop: the gear label counts up through the bike's own
// gears and no further, the speed stays within the bike's figures, and the engine's sound
// stays with the engine while braking from speed (no drop to idle until the bike is slow).
TEST(BikeController, GearsCountWithinTheBikeAndTheEngineSoundFollowsTheBrakingEngine) {
    RideFixture f;
    f.AddFlat(-20.0f, 6000.0f, 20.0f);
    Bike& bike = f.AddBike(12, AI_MODE::Player, glm::vec3(0.0f), 0.0f, 5);
    BikeController& ctl = *bike.BikeControl;
    f.Run(0.3f);
    bike.BikeAxisVert = 1.0f;
    int highest = 0;
    float top = 0.0f;
    std::vector<std::pair<float, float>> rising; // speed, pitch
    for (int i = 0; i < 3000; ++i) {
        f.Steps(1);
        top = std::max(top, ctl.SpeedKMH);
        rising.emplace_back(ctl.SpeedKMH, ctl.Look.audEngineOn.pitch);
        // The label can be empty or a letter, which std::stoi would throw on, so only numbers are
        // counted.
        const std::string& label = bike.missionGUI.lblGearNo;
        if (!label.empty() && label != "N" && label != "R")
            highest = std::max(highest, std::stoi(label));
        EXPECT_LE(ctl.GearNo, ctl.GearCount);
    }
    EXPECT_EQ(highest, ctl.GearCount);
    EXPECT_LE(top, ctl.MyBikeIGDB.MaxSpeed * 1.1f + 0.5f);
    // Mean pitch over the upper half of the speed range, accelerating and then braking.
    auto mean = [&](const std::vector<std::pair<float, float>>& run) {
        // Both runs are averaged over the same speeds, which makes them comparable. The upper
        // limit leaves out the long stretch near top speed, which would outweigh the rest of the
        // acceleration.
        double sum = 0;
        int n = 0;
        for (const auto& [speed, pitch] : run)
            if (speed > 0.5f * top && speed < 0.95f * top) {
                sum += pitch;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    bike.BikeAxisVert = -1.0f;
    std::vector<std::pair<float, float>> braking;
    // Braking goes on to 0.4 of the top speed, below the averaged range, so that range is covered
    // down to its lower end. The step count ends the loop if the bike fails to slow.
    for (int i = 0; i < 1000 && ctl.SpeedKMH > 0.4f * top; ++i) {
        f.Steps(1);
        braking.emplace_back(ctl.SpeedKMH, ctl.Look.audEngineOn.pitch);
        EXPECT_FLOAT_EQ(ctl.Look.audEngineOff.pitch, ctl.Look.audEngineOn.pitch);
    }
    // The pitch at idle engine speed, the floor for the comparison. If idle were 0.5 and the
    // accelerating mean 1.5, the braking mean would have to exceed 1.1.
    const double idle = ctl.BiasPitchRPM + ctl.BiasRPM * ctl.FacPitchRPM;
    EXPECT_GT(mean(braking), idle + 0.6 * (mean(rising) - idle))
        << "the pitch fell towards idle while braking";
}
