// Whole bikes on small tracks: acceleration, top speed, brakes, engine braking, reverse,
// gears, lean and the computer driver, through the real physics world.
#include "RideFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/db/CommonDB.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

struct ClassCase {
    const char* name;
    int uid;
    float min0to100, max0to100; // seconds
};

// The 0-100 km/h bands per class: the slowest and fastest bike of each class at level 0.
const ClassCase kClasses[] = {
    {"C Sparrow", 0, 5.2f, 7.2f}, {"C Arrow", 2, 4.5f, 6.4f},    {"B Marlin", 3, 3.6f, 5.0f},
    {"B Onyx", 11, 3.3f, 4.6f},   {"A Vortex", 1, 3.0f, 4.2f},   {"S Falchion", 12, 2.7f, 3.8f},
    {"SS Kraken", 4, 2.6f, 3.7f}, {"SS Eclipse", 6, 2.5f, 3.6f},
};

} // namespace

TEST(BikeRide, AccelerationTopSpeedAndBrakingPerClass) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        RideFixture f;
        f.AddFlat(-20.0f, 4000.0f, 20.0f);
        Bike& bike = f.AddBike(c.uid, AI_MODE::Player);
        const float maxSpeed = bike.MyBikeIGDB.MaxSpeed;
        f.Run(0.5f); // settle on the suspension
        bike.BikeAxisVert = 1.0f;
        float t = 0.0f, t100 = -1.0f, top = 0.0f;
        while (t < 60.0f && f.Body(bike).position().z < 3000.0f) {
            f.Steps(1);
            t += 0.02f;
            if (t100 < 0.0f && RideFixture::Speed(bike) >= 100.0f)
                t100 = t;
            top = std::max(top, RideFixture::Speed(bike));
        }
        std::printf("%-12s 0-100 %.2f s, top %.1f of %.0f km/h after %.0f m\n", c.name, t100, top, maxSpeed,
                    f.Body(bike).position().z);
        EXPECT_GE(t100, c.min0to100);
        EXPECT_LE(t100, c.max0to100);
        EXPECT_GE(top, 0.95f * maxSpeed);
        EXPECT_LE(top, 1.0f * maxSpeed + 1.0f);

        // From 100 km/h, full brake to a stop.
        RideFixture g;
        g.AddFlat(-20.0f, 1000.0f, 20.0f);
        Bike& b2 = g.AddBike(c.uid, AI_MODE::Player);
        g.Run(0.5f);
        g.Body(b2).SetVelocity(glm::vec3(0.0f, 0.0f, 100.0f / 3.6f));
        g.Steps(1);
        b2.BikeAxisVert = -1.0f;
        const float z0 = g.Body(b2).position().z;
        float tb = 0.0f;
        while (RideFixture::Speed(b2) > 1.0f && tb < 10.0f) {
            g.Steps(1);
            tb += 0.02f;
        }
        const float dist = g.Body(b2).position().z - z0;
        const float gForce = (100.0f / 3.6f) * (100.0f / 3.6f) / (2.0f * dist) / 9.81f;
        const float expected = bike.MyBikeIGDB.BrakeTorque / 85.0f / 15.0f;
        std::printf("%-12s brake 100-0 %.2f s over %.1f m: %.2f g (units say %.2f g)\n", c.name, tb, dist,
                    gForce, expected);
        // Near 1 g, and near what the brake units promise (1/15 g each).
        EXPECT_GT(gForce, 0.75f);
        EXPECT_LT(gForce, 1.25f);
        EXPECT_NEAR(gForce, expected, 0.2f);
    }
}

TEST(BikeRide, CoastingSlowsByDragAndEngineBraking) {
    RideFixture f;
    f.AddFlat(-20.0f, 2000.0f, 20.0f);
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    f.Run(0.3f);
    f.Body(bike).SetVelocity(glm::vec3(0.0f, 0.0f, 100.0f / 3.6f));
    f.Steps(2);
    EXPECT_NEAR(bike.BikeControl->LastRearBrake, RideFixture::Speed(bike) * 0.04f, 0.1f);
    f.Run(5.0f);
    const float after = RideFixture::Speed(bike);
    // Rolling off the throttle is gentle: well under the brakes' deceleration, but it slows.
    EXPECT_LT(after, 97.0f);
    EXPECT_GT(after, 80.0f);
}

TEST(BikeRide, HoldingTheBrakeAtAStandstillReversesUpToFifteenKmh) {
    RideFixture f;
    f.AddFlat(-500.0f, 50.0f, 20.0f);
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    f.Run(0.3f);
    bike.BikeAxisVert = -1.0f;
    f.Run(8.0f);
    EXPECT_TRUE(bike.BikeControl->Reversing);
    EXPECT_LT(RideFixture::Speed(bike), -8.0f);
    EXPECT_GT(RideFixture::Speed(bike), -15.5f);
    EXPECT_LT(f.Body(bike).position().z, -5.0f);
    // Letting go: the brake is off and the backwards roll dies away.
    bike.BikeAxisVert = 0.0f;
    f.Run(1.0f);
    EXPECT_FALSE(bike.BikeControl->Reversing);
    EXPECT_GT(RideFixture::Speed(bike), -1.0f);
}

TEST(BikeRide, LeansIntoTurnsAtItsRateAndTheBodyNeverRolls) {
    struct Case {
        AI_MODE mode;
        float steer; // -1..1
        float rate;  // per second
    };
    for (const Case& c : {Case{AI_MODE::Player, 0.6f, 3.0f}, Case{AI_MODE::Player, -0.6f, 3.0f},
                          Case{AI_MODE::Opponent, 0.6f, 1.5f}}) {
        SCOPED_TRACE(c.steer);
        RideFixture f;
        f.AddFlat(-600.0f, 600.0f, 600.0f);
        Bike& bike = f.AddBike(3, AI_MODE::Player);
        bike.AIMode = c.mode;
        BikeController& ctl = *bike.BikeControl;
        f.Run(0.3f);
        f.Body(bike).SetVelocity(glm::vec3(0.0f, 0.0f, 60.0f / 3.6f));
        bike.BikeAxisVert = 0.3f;
        bike.BikeAxisHor = c.steer;
        float maxRoll = 0.0f;
        f.Steps(2); // the steering reaches the wheel
        const float target0 = ctl.LeanAngle;
        // After one time constant the lean has covered about 63 % of the way.
        f.Run(1.0f / c.rate);
        const float early = ctl.LeanAngle;
        for (int i = 0; i < 300; ++i) {
            f.Steps(1);
            const glm::vec3 right = bike.transform().right();
            maxRoll = std::max(maxRoll, std::fabs(std::asin(right.y)) * 57.3f);
        }
        const float settled = ctl.LeanAngle;
        // Into the turn: right steering leans right (positive), left leans left.
        EXPECT_GT(settled * c.steer, 0.0f);
        EXPECT_GT(std::fabs(settled), 15.0f);
        EXPECT_LE(std::fabs(settled), bike.MyBikeObject->LeanSat);
        const float share = (early - target0) / (settled - target0);
        EXPECT_NEAR(share, 1.0f - std::exp(-1.0f), 0.12f);
        // The model holder carries the lean; the body stays upright.
        EXPECT_NEAR(bike.transBikeObjects->localRotation().z, std::sin(-settled * 3.14159f / 360.0f), 0.01f);
        EXPECT_LT(maxRoll, 0.5f);
        // And it really turned, towards the steering.
        EXPECT_GT(bike.transform().forward().x * c.steer, 0.05f);
    }
}
