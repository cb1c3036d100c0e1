/*
 * Drives a two-wheeled rigid body over flat, sloping or absent ground and checks that suspension
 * load, tyre slip, motor, brakes, damping and steering agree with mechanics worked out by hand.
 * The fixture lays flat ground before a test body runs; a test then builds a TwoWheeler, usually
 * lets it settle, sets torques or a velocity, steps the world and reads the result back through
 * WheelHit, the wheel's getters and the body's pose. Settling comes first because the load in a
 * hit equals the weight only once the springs are at rest. Forward is +Z, right is +X and up is
 * +Y. The friction curve is tested alone, without a world.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Has to equal the strength of gravity in the simulated world, since the load checks compare wheel
// forces with mass times this.
constexpr float kG = 9.81f;

TEST(WheelFrictionCurveTest, ShapeThroughExtremumAndAsymptote) {
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip, value;
    };
    // With t = slip / 0.4 the rise is 2t - t², so slip 0.2 gives 1 - 0.25 = 0.75. Slip 0.6 is
    // halfway between extremum and asymptote, where smoothstep is 0.5 and the value is 1 - 0.5 *
    // 0.5 = 0.75.
    const Case cases[] = {
        {0.0f, 0.0f},   {0.2f, 0.75f},   {0.4f, 1.0f},   // parabola up to the extremum
        {0.6f, 0.75f},  {0.8f, 0.5f},    {3.0f, 0.5f},   // smoothstep down to the flat asymptote
        {-0.4f, -1.0f}, {-0.2f, -0.75f}, {-5.0f, -0.5f}, // odd
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << "slip " << c.slip;
    // The parabola starts with slope 2 * value / slip = 5. At slip 1e-4 the quotient is about
    // 0.0006 below that, well inside the tolerance.
    EXPECT_NEAR((curve.Evaluate(1e-4f) / 1e-4f), 2.0f * 1.0f / 0.4f, 1e-2f) << "documented slope at 0";
    EXPECT_FLOAT_EQ(curve.Peak(), 1.0f);

    WheelFrictionCurve stiff = curve;
    // Stiffness scales the value and the peak, not the slip at which they occur: 1.0 and 0.5
    // become 2.5 and 1.25 at the same slips.
    stiff.stiffness = 2.5f;
    EXPECT_NEAR(stiff.Evaluate(0.4f), 2.5f, 1e-5f);
    EXPECT_NEAR(stiff.Evaluate(0.8f), 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(stiff.Peak(), 2.5f);
    const WheelFrictionCurve rising{0.2f, 0.5f, 0.6f, 0.9f, 1.0f}; // asymptote above the extremum
    EXPECT_NEAR(rising.Evaluate(1.0f), 0.9f, 1e-5f);
    // The peak is the larger of the two values, so it can't simply be read from the extremum.
    EXPECT_FLOAT_EQ(rising.Peak(), 0.9f);
}

class WheelTest : public PhysicsTest {
protected:
    void SetUp() override { Ground(); }

    // Lets a wheeler settle and, when `speed` > 0, roll forward at `speed` m/s with its
    // wheels already turning at the road speed.
    void Launch(TwoWheeler& bike, float speed) {
        // The settling second runs for a speed of 0 too. The 0.3 s after the push let the road
        // spin the wheels up, and the bike covers ground meanwhile, so callers take their start
        // position and speed after this returns.
        StepSeconds(1.0f);
        if (speed > 0) {
            bike.body->SetVelocity(bike.root->transform().forward() * speed);
            StepSeconds(0.3f);
        }
    }
};

TEST_F(WheelTest, SuspensionSettlesAtTheTargetUnderTheLoad) {
    struct Case {
        float target;
        float centerOfMassZ;
        float frontShare; // of the weight
    };
    // The front share is 0.5 + z / wheelbase. A centre of mass 0.35 m ahead giving 0.75 means
    // axles 1.4 m apart: 0.5 + 0.35 / 1.4.
    const Case cases[] = {{0.5f, 0.0f, 0.5f}, {0.3f, 0.0f, 0.5f}, {0.8f, 0.35f, 0.75f}};
    for (const Case& c : cases) {
        // A world of its own for each target, so bikes that all start at the origin never meet.
        // The fixture's world and ground play no part here.
        World w;
        PhysicsWorld pw(w);
        GameObject& ground = w.CreateObject("Ground");
        // Both triangles are wound so that (b - a) x (c - a) points up, the direction the hit
        // normal is checked for below.
        ground.AddComponent<MeshCollider>().SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                                                    {0, 2, 1, 0, 3, 2});
        TwoWheeler bike(w, {0, 0, 0}, glm::quat(1, 0, 0, 0), c.target);
        bike.body->SetCenterOfMass({0, -0.05f, c.centerOfMassZ});
        for (int i = 0; i < 150; ++i)
            pw.Step(kDt);
        WheelHit front, rear;
        ASSERT_TRUE(bike.front->GetGroundHit(front));
        ASSERT_TRUE(bike.rear->GetGroundHit(rear));
        // 200 kg weigh 1962 N. In the last case the front wheel carries about 1471 N of it, which
        // is a sprung mass of 150 kg.
        const float weight = TwoWheeler::kMass * kG;
        EXPECT_NEAR(front.force + rear.force, weight, 0.01f * weight) << "target " << c.target;
        EXPECT_NEAR(front.force, c.frontShare * weight, 0.02f * weight);
        EXPECT_NEAR(bike.front->sprungMass(), c.frontShare * TwoWheeler::kMass, 0.5f);
        // Both ends must sit at the target even when the front bears 150 kg and the rear 50 kg.
        // Equal compression under unequal load only comes out if the spring force is scaled to the
        // mass above the wheel; one fixed spring rate would fail the last case.
        EXPECT_NEAR(bike.front->compression(), c.target, 0.02f);
        EXPECT_NEAR(bike.rear->compression(), c.target, 0.02f);
        EXPECT_LT(glm::length(bike.velocity()), 1e-3f);
        EXPECT_NEAR(front.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(front.collider, ground.GetComponent<MeshCollider>());
    }
}

TEST_F(WheelTest, AtRestThereIsNoJitter) {
    TwoWheeler bike(world, {0, 0, 0});
    StepSeconds(2.0f);
    const glm::vec3 p = bike.root->transform().position();
    const glm::quat q = bike.root->transform().rotation();
    StepSeconds(2.0f);
    EXPECT_LT(glm::length(bike.root->transform().position() - p), 1e-3f);
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the poses, so this bound allows a turn of about 0.16 degrees.
    EXPECT_GT(std::fabs(glm::dot(bike.root->transform().rotation(), q)), 1.0f - 1e-6f);
    EXPECT_LT(std::fabs(bike.rear->rpm()), 0.5f);
}

TEST_F(WheelTest, MotorTorqueDrivesAlongTheHeading) {
    for (const float heading : {0.0f, 90.0f, -135.0f}) {
        const glm::quat q = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
        // The heading doubles as the x position, so the bikes start at different places on the
        // ground as well as facing different ways.
        TwoWheeler bike(world, glm::vec3(heading, 0, 0), q);
        Launch(bike, 0);
        bike.rear->motorTorque = 150.0f; // 500 N at the road: 2.5 m/s² on 200 kg
        StepSeconds(0.5f);
        WheelHit rear;
        ASSERT_TRUE(bike.rear->GetGroundHit(rear));
        EXPECT_LT(rear.forwardSlip, 0.0f) << "accelerating slip is negative";
        EXPECT_NEAR(glm::dot(rear.forwardDir, bike.root->transform().forward()), 1.0f, 1e-3f);
        StepSeconds(1.5f);
        const float speed = bike.forwardSpeed();
        // Two seconds at 2.5 m/s² would give 5 m/s, the ceiling. The wheels must be spun up too,
        // which adds 20 kg to the rolling mass: 500 / 220 * 2 = 4.5 m/s.
        EXPECT_GT(speed, 4.0f) << "heading " << heading;
        EXPECT_LT(speed, 5.1f);
        // Taking away the forward part leaves sideways and vertical motion, which may be at most
        // 5% of the speed.
        EXPECT_LT(glm::length(bike.velocity() - bike.root->transform().forward() * speed), 0.05f * speed)
            << "goes where it points";
        EXPECT_GT(bike.rear->rpm(), 0.0f);
        // The front wheel has no motor, so only the road can have turned it.
        EXPECT_GT(bike.front->rpm(), 0.0f);
        world.Destroy(bike.root);
        world.EndFrame();
    }
}

TEST_F(WheelTest, BrakesStopTheBodyAndHoldIt) {
    TwoWheeler bike(world, {0, 0, 0});
    Launch(bike, 10.0f);
    const float startZ = bike.root->transform().position().z;
    bike.Brake(800.0f);
    // A single step, because slip has a sign to check only while the bike is still moving.
    Step();
    WheelHit rear;
    ASSERT_TRUE(bike.rear->GetGroundHit(rear));
    EXPECT_GT(rear.forwardSlip, 0.0f) << "braking slip is positive";
    StepSeconds(4.0f);
    EXPECT_LT(glm::length(bike.velocity()), 0.01f);
    const float distance = bike.root->transform().position().z - startZ;
    // No more than the tyres' peak grip (1 g) can stop it: at least v²/2g = 5.1 m.
    EXPECT_GT(distance, 5.0f);
    // Stopping from 10 m/s within 20 m takes at least 100 / (2 * 20) = 2.5 m/s² on average, a rate
    // that also just fits the 4 s allowed.
    EXPECT_LT(distance, 20.0f);
    // Exactly zero: the brake has to end the spin, not leave a small value that changes sign from
    // step to step.
    EXPECT_EQ(bike.rear->rpm(), 0.0f);
    const glm::vec3 p = bike.root->transform().position();
    StepSeconds(1.0f);
    EXPECT_LT(glm::length(bike.root->transform().position() - p), 1e-3f);
}

TEST_F(WheelTest, CoastingSlowsOnlyByWheelDampingAndDrag) {
    struct Case {
        float drag;
        float wheelDamping;
        float expectedRatio; // speed after 3 s over the start speed
    };
    // The spinning wheels add I/r² each to the mass that rolls (m_roll = 200 + 2·10 kg).
    // Wheel damping d costs 2·d·(v/r)/r newtons: v decays as exp(-2d/(m_roll r²)·t); the
    // body's drag acts on the body's 200 kg only: exp(-drag·200/m_roll·t).
    const float r = TwoWheeler::kRadius, m = TwoWheeler::kMass;
    const float rolling = m + 2.0f * 20.0f / 2.0f;
    // The rolling mass is 220 kg and the radius 0.3 m. Damping 0.25 gives exp(-0.5 / 19.8 * 3) =
    // 0.927, and drag 0.2 gives exp(-0.545) = 0.580. The damping of 0.001 in the other rows costs
    // about 0.0003 of the ratio, lost in the tolerance.
    const Case cases[] = {
        {0.0f, 0.001f, 1.0f},
        {0.0f, 0.25f, std::exp(-2.0f * 0.25f / (rolling * r * r) * 3.0f)},
        {0.2f, 0.001f, std::exp(-0.2f * m / rolling * 3.0f)},
    };
    float x = 0;
    for (const Case& c : cases) {
        TwoWheeler bike(world, {x, 0, 0});
        // Earlier bikes stay in the world and keep rolling, so the next one starts 5 m to the
        // side.
        x += 5;
        bike.front->wheelDampingRate = bike.rear->wheelDampingRate = c.wheelDamping;
        Launch(bike, 15.0f);
        bike.body->SetDrag(c.drag);
        // Read after Launch, when the wheels already turn, so the speed lost in spinning them up
        // doesn't count as damping.
        const float v0 = bike.forwardSpeed();
        StepSeconds(3.0f);
        const float ratio = bike.forwardSpeed() / v0;
        EXPECT_NEAR(ratio, c.expectedRatio, 0.01f) << "drag " << c.drag << " damping " << c.wheelDamping;
        // The tolerance above would let a slight gain through; coasting must never add speed.
        EXPECT_LE(ratio, 1.0f);
    }
}

TEST_F(WheelTest, FreeRollingSpinMatchesTheGroundSpeed) {
    TwoWheeler bike(world, {0, 0, 0});
    Launch(bike, 10.0f);
    const float v = bike.forwardSpeed();
    // Rolling without slip means v = w * r, so 10 m/s on a 0.3 m wheel is 33.3 rad/s or 318 rpm.
    const float expectedRpm = v / TwoWheeler::kRadius * 60.0f / (2.0f * 3.14159265f);
    EXPECT_NEAR(bike.front->rpm(), expectedRpm, 0.01f * expectedRpm);
    EXPECT_NEAR(bike.rear->rpm(), expectedRpm, 0.01f * expectedRpm);
    WheelHit hit;
    ASSERT_TRUE(bike.front->GetGroundHit(hit));
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.01f);
    EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.01f);

    // The drawn wheel stands on the ground and turns with the spin.
    glm::vec3 p0, p1;
    glm::quat q0, q1;
    bike.front->GetWorldPose(p0, q0);
    EXPECT_NEAR(p0.y, TwoWheeler::kRadius, 0.01f);
    Step();
    bike.front->GetWorldPose(p1, q1);
    // The turn made in one step, expressed in the wheel's own frame, so the bike's heading doesn't
    // enter into it.
    const float spin = glm::angle(glm::inverse(q0) * q1);
    EXPECT_NEAR(spin, bike.front->angularVelocity() * kDt, 1e-3f);
    // Forward roll: the step's turn is about the axle's +X, so the top of the wheel moves
    // forward (whatever the spin angle it started from).
    EXPECT_GT(glm::axis(glm::inverse(q0) * q1).x, 0.99f);
}

TEST_F(WheelTest, RakedStrutsAtSpeedCarryOnlyTheWeight) {
    // Struts leaning 10 degrees against the body, as a pitched bike's do: riding fast on a flat
    // road is no suspension travel, so the load stays the weight and the body rides level.
    TwoWheeler bike(world, {0, 0, 0});
    // Raked before Launch, so the springs settle in the leaning position and restY already
    // includes its effect.
    for (WheelCollider* w : {bike.front, bike.rear})
        w->transform().SetLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
    Launch(bike, 0);
    const float restY = bike.root->transform().position().y;
    // Along a strut leaning 10 degrees this speed has a component of 55 * sin(10°) = 9.6 m/s. A
    // damper fed with that would push hard although the strut length doesn't change.
    bike.body->SetVelocity(bike.root->transform().forward() * 55.0f); // about 200 km/h
    const float weight = TwoWheeler::kMass * kG;
    float lowest = restY, highest = restY;
    for (int i = 0; i < 150; ++i) {
        Step();
        // Checked at each step, because a hop in the middle could be over by the time the final
        // loads are read.
        ASSERT_TRUE(bike.front->isGrounded() && bike.rear->isGrounded()) << "step " << i;
        const float y = bike.root->transform().position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    WheelHit front, rear;
    ASSERT_TRUE(bike.front->GetGroundHit(front));
    ASSERT_TRUE(bike.rear->GetGroundHit(rear));
    EXPECT_NEAR(front.force + rear.force, weight, 0.05f * weight);
    EXPECT_LT(highest - lowest, 0.02f);
    // The velocity is set while the wheels stand still. Spinning them up shares the momentum over
    // 220 kg, leaving about 55 * 200 / 220 = 50 m/s before other losses.
    EXPECT_GT(bike.forwardSpeed(), 40.0f);
}

TEST_F(WheelTest, SidewaysSlipPushesAgainstTheSlide) {
    TwoWheeler bike(world, {0, 0, 0});
    // Without roll and yaw the side force can neither tip the bike over nor turn it, so slip and
    // sideways speed follow from the slide alone. Pitch stays free.
    bike.body->SetConstraints(RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezeRotationY);
    Launch(bike, 10.0f);
    bike.body->AddForce({2, 0, 0}, ForceMode::VelocityChange); // sliding to the right
    Step();
    WheelHit front;
    ASSERT_TRUE(bike.front->GetGroundHit(front));
    EXPECT_NEAR(front.sidewaysDir.x, 1.0f, 1e-4f) << "sideways is to the right";
    // The slip is an angle in radians: 2 m/s sideways at 10 m/s forward is atan(0.2) = 0.197.
    EXPECT_NEAR(front.sidewaysSlip, std::atan(2.0f / 10.0f), 0.03f) << "positive while sliding right";
    EXPECT_LT(bike.velocity().x, 2.0f) << "the tyres push left";
    StepSeconds(1.0f);
    EXPECT_NEAR(bike.velocity().x, 0.0f, 0.05f);
    EXPECT_GT(bike.forwardSpeed(), 8.0f);

    // A steered front wheel turns the body the way it points.
    bike.body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    bike.front->steerAngle = 10.0f; // right
    StepSeconds(0.5f);
    EXPECT_GT(bike.body->angularVelocity().y, 0.1f);
    EXPECT_GT(bike.velocity().x, 0.1f);
}

TEST_F(WheelTest, BrakeHoldsOnASlopeAndAFreeWheelRollsDown) {
    // The flat ground from SetUp has to go first, or it would cut through the slope.
    world.Destroy(world.Find("Ground"));
    world.EndFrame();
    Ground(400.0f, 10.0f); // falls away towards +Z
    const glm::quat slope = glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0));
    TwoWheeler held(world, {0, 0, 0}, slope);
    TwoWheeler free(world, {5, 0, 0}, slope);
    // The slope pulls with 1962 * sin(10°) = 341 N, which is about 102 N·m at the 0.3 m radius,
    // far below this torque.
    held.Brake(400.0f);
    StepSeconds(1.0f);
    const glm::vec3 p = held.root->transform().position();
    StepSeconds(4.0f);
    EXPECT_LT(glm::length(held.root->transform().position() - p), 0.01f);
    EXPECT_LT(glm::length(held.velocity()), 1e-3f);
    // Downhill acceleration is 341 / 220 = 1.55 m/s², so five seconds could give 7.7 m/s. The
    // bound leaves ample room for losses.
    EXPECT_GT(free.forwardSpeed(), 4.0f) << "without brakes it rolls downhill";

    held.Brake(0.0f);
    StepSeconds(1.0f);
    EXPECT_GT(held.forwardSpeed(), 0.5f) << "released, it rolls";
}

// Race vehicles are copies of one sample: the copy's body and wheels work on their own.
TEST_F(WheelTest, CopiedWheeledBodiesDrive) {
    TwoWheeler sample(world, {0, 0, 0});
    // Changed before the copy is made, so the 0.8 found later shows that settings travel with it.
    // It also identifies wheels[1] as the rear wheel.
    sample.rear->forwardFriction.stiffness = 0.8f;
    GameObject& copy = world.Instantiate(*sample.root, glm::vec3(4, 0.5f, 0), glm::quat(1, 0, 0, 0));
    auto wheels = copy.GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_FLOAT_EQ(wheels[1]->forwardFriction.stiffness, 0.8f);
    EXPECT_FLOAT_EQ(wheels[1]->radius, TwoWheeler::kRadius);
    // The copy starts half a metre up and needs this time to drop and settle before it is driven.
    StepSeconds(1.0f);
    wheels[1]->motorTorque = 150.0f;
    StepSeconds(1.0f);
    EXPECT_GT(copy.GetComponent<Rigidbody>()->velocity().z, 2.0f);
    // The copied wheel must find the body of its own hierarchy; one still bound to the sample
    // would push that instead.
    EXPECT_EQ(wheels[1]->attachedRigidbody(), copy.GetComponent<Rigidbody>());
    EXPECT_LT(glm::length(sample.velocity()), 1e-3f) << "the sample is not driven";
}

TEST_F(WheelTest, InTheAirTheWheelSpinsFreely) {
    TwoWheeler bike(world, {0, 20, 0});
    // Without gravity the bike stays out of reach of the ground for the whole test.
    bike.body->SetUseGravity(false);
    bike.rear->motorTorque = 10.0f;
    StepSeconds(0.5f);
    EXPECT_FALSE(bike.rear->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(bike.rear->GetGroundHit(hit));
    EXPECT_EQ(bike.rear->compression(), 0.0f);
    // I = m r²/2 = 0.9 kg·m², damping d = 0.25: w = T/d·(1 - exp(-d t / I)).
    EXPECT_NEAR(bike.rear->angularVelocity(), 10.0f / 0.25f * (1.0f - std::exp(-0.25f * 0.5f / 0.9f)), 0.02f);
    glm::vec3 pos;
    glm::quat rot;
    bike.rear->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, bike.rear->worldCenter().y - TwoWheeler::kTravel, 1e-4f) << "fully extended";
    bike.rear->motorTorque = 0.0f;
    // The brake alone ends 5.19 rad/s in 5.19 * 0.9 / 5 = 0.93 s, and damping shortens that. The
    // rest of the second shows that the torque doesn't go on to drive the wheel backwards.
    bike.rear->brakeTorque = 5.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(bike.rear->rpm(), 0.0f) << "brakes stop the spin and do not reverse it";
}

} // namespace
} // namespace engine::test
