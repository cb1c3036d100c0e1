/*
 * Checks how a Rigidbody moves: falling and resting, drag, spin limits, rotation locks, force
 * modes, teleports, kinematic pushing and copying. Most tests switch gravity off, so that the
 * speed after a known number of kDt steps can be worked out by hand. Some changes must show at
 * once, such as impulses and velocity changes, while others wait for the next step, such as
 * continuous forces and a resized box collider. The tests that loop over cases destroy their body
 * and end the frame before the next case.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, BoxFallsAndRestsOnStaticMesh) {
    Ground();
    GameObject& box = Box({0, 3, 0}, {1, 1, 1}, 5);
    auto* rb = box.GetComponent<Rigidbody>();
    // In 15 steps the box falls a little over 0.4 m and reaches about 2.9 m/s, so both limits
    // leave room.
    StepSeconds(0.3f);
    EXPECT_LT(box.transform().position().y, 3.0f - 0.3f) << "it falls";
    EXPECT_LT(rb->velocity().y, -1.0f);
    StepSeconds(3.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "resting on the mesh, not through it";
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, DragAndAngularDragDampPerSecond) {
    struct Case {
        float drag, angularDrag;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.05f}, Case{2.0f, 3.0f}}) {
        GameObject& go = Box({0, 0, 0}, {1, 1, 1}, 3);
        auto* rb = go.GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetVelocity({4, 0, 0});
        rb->SetAngularVelocity({0, 2, 0});
        Step(50);
        // Drag divides the speed by (1 + drag * dt) in each step, and 50 steps make one second.
        // With drag 2 that gives 4 / 1.04^50 = 0.563, where a true exponential decay would give
        // 0.541. The 1e-3 tolerance tells the two apart, so changing the damping formula breaks
        // this test.
        const float v = 4.0f * std::pow(1.0f / (1.0f + c.drag * kDt), 50.0f);
        const float w = 2.0f * std::pow(1.0f / (1.0f + c.angularDrag * kDt), 50.0f);
        EXPECT_NEAR(rb->velocity().x, v, 1e-3f) << "drag " << c.drag;
        EXPECT_NEAR(rb->angularVelocity().y, w, 1e-3f) << "angular drag " << c.angularDrag;
        world.Destroy(&go);
        world.EndFrame();
    }
}

TEST_F(PhysicsTest, MaxAngularVelocityCapsTheSpin) {
    GameObject& go = Box({0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = go.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(2.0f);
    // Without the cap this would spin the body at 50 rad/s.
    rb->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 2.0f, 1e-4f);
}

// Locks are about the body's own axes: after the body has turned a quarter about Y, a lock
// on local Z still stops rotation about local Z (now world X), whatever pushes it.
TEST_F(PhysicsTest, FrozenRotationAxesHoldInTheBodysFrame) {
    struct Case {
        RigidbodyConstraints lock;
        glm::vec3 localTorqueAxis;
        bool turns;
    };
    // The X and Y lock is pushed along {1, 1, 0}, which has no part along the free Z axis, so that
    // body must not turn at all.
    const Case cases[] = {
        {RigidbodyConstraints::FreezeRotationZ, {0, 0, 1}, false},
        {RigidbodyConstraints::FreezeRotationZ, {1, 0, 0}, true},
        {RigidbodyConstraints::FreezeRotationZ, {0, 1, 0}, true},
        {RigidbodyConstraints::FreezeRotationX, {1, 0, 0}, false},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY, {1, 1, 0}, false},
        {RigidbodyConstraints::FreezeRotation, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        GameObject& go = Box({0, 0, 0}, {1, 0.5f, 2}, 2);
        const glm::quat start = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        go.transform().SetRotation(start);
        auto* rb = go.GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(c.lock);
        // AddTorque takes world axes, so the local axis is rotated first: local Z becomes (2, 0,
        // 0) after the quarter turn. A lock wrongly applied to world Z would let that case turn.
        const glm::vec3 torque = start * c.localTorqueAxis * 2.0f;
        // The impulse changes the spin directly, while the torque in the loop acts through the
        // steps. The lock has to hold against both.
        rb->AddTorque(torque, ForceMode::Impulse);
        for (int i = 0; i < 25; ++i) {
            rb->AddTorque(torque);
            Step();
        }
        // Taking out the starting rotation leaves just the turn made since then, so the initial 90
        // degrees do not count.
        const float turned = glm::angle(glm::inverse(start) * go.transform().rotation());
        if (c.turns) {
            EXPECT_GT(turned, 0.1f) << "axis " << c.localTorqueAxis.x << c.localTorqueAxis.y
                                    << c.localTorqueAxis.z;
        } else {
            EXPECT_LT(turned, 1e-4f) << "axis " << c.localTorqueAxis.x << c.localTorqueAxis.y
                                     << c.localTorqueAxis.z;
            EXPECT_LT(glm::length(rb->angularVelocity()), 1e-5f);
        }
        // The next case puts its box at the origin too. This one has barely moved from there, so
        // it would overlap the new box and disturb the result.
        world.Destroy(&go);
        world.EndFrame();
    }
}

// The roll lock keeps a body upright while it pitches and turns about its other axes.
TEST_F(PhysicsTest, RollLockKeepsTheLockedComponentAtZero) {
    GameObject& go = Box({0, 0, 0}, {1, 0.5f, 2}, 2);
    auto* rb = go.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    for (int i = 0; i < 50; ++i) {
        rb->AddTorque({3, 2, 5});
        // The point is recomputed each time, so it follows the turning body. Off centre in x and
        // z, the force gives a torque of (-10, 0, 5) at the start, which adds to the roll from the
        // torque above.
        rb->AddForceAtPosition({0, 10, 0}, go.transform().TransformPoint({0.5f, 0, 1}));
        Step();
        // The lock is on the body's own Z, so the spin is brought into the body's frame. Once the
        // body has pitched or turned, world z may rightly be non-zero.
        const glm::vec3 local = glm::inverse(go.transform().rotation()) * rb->angularVelocity();
        ASSERT_NEAR(local.z, 0.0f, 1e-4f) << "step " << i;
    }
    // Guards against a lock that passes the loop by stopping all rotation.
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.5f);
}

TEST_F(PhysicsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        float amount;
        float expectedDeltaV; // after one step
    };
    // Force and Impulse are divided by the mass, and Force and Acceleration are multiplied by the
    // step time. A force of 10 on 2 kg gives 10 / 2 * 0.02 = 0.1 m/s, and the same amount as an
    // impulse gives 5 m/s.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f, 10.0f / 2.0f * kDt},
        {ForceMode::Force, 5.0f, 10.0f, 10.0f / 5.0f * kDt},
        {ForceMode::Acceleration, 2.0f, 10.0f, 10.0f * kDt}, // mass-independent
        {ForceMode::Acceleration, 50.0f, 10.0f, 10.0f * kDt},
        {ForceMode::Impulse, 2.0f, 10.0f, 5.0f},
        {ForceMode::VelocityChange, 7.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        GameObject& go = Box({0, 0, 0}, {1, 1, 1}, c.mass);
        auto* rb = go.GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddForce({0, 0, c.amount}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
        // No force is added for this step, so the speed must stay as it was. That also relies on a
        // new body having no linear drag, since the test sets none.
        Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, 1e-4f) << "forces last one step";
        world.Destroy(&go);
        world.EndFrame();
    }
}

TEST_F(PhysicsTest, TorqueModesAndRelativeForce) {
    // A solid cube has inertia m / 12 * (1 + 1), so 6 kg gives 1 and torque amounts read directly
    // as changes in spin.
    GameObject& go = Box({0, 0, 0}, {1, 1, 1}, 6); // inertia 1 kg·m² about each axis
    auto* rb = go.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    EXPECT_NEAR(rb->inertiaTensor().x, 1.0f, 1e-4f);
    rb->AddTorque({0.5f, 0, 0}, ForceMode::Impulse); // immediate
    EXPECT_NEAR(rb->angularVelocity().x, 0.5f, 1e-4f);
    rb->AddTorque({0, 0, 5}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(rb->angularVelocity().z, 5.0f * kDt, 1e-4f);

    GameObject& turned = Box({5, 0, 0}, {1, 1, 1}, 1);
    turned.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))); // forward = +X
    auto* trb = turned.GetComponent<Rigidbody>();
    trb->SetUseGravity(false);
    trb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_NEAR(trb->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(trb->velocity().z, 0.0f, 1e-4f);
    // The body does not spin, so a point 1 m above its centre moves at the body's own velocity.
    EXPECT_NEAR(trb->GetPointVelocity(turned.transform().position() + glm::vec3(0, 1, 0)).x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, TransformMovesTeleportTheBodyAndKeepItsVelocity) {
    GameObject& go = Box({0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = go.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step();
    go.transform().SetPosition({10, 5, 0});
    // The body goes on from the new place at 1 m/s, reaching 10.02. The jump must not be turned
    // into speed, which would be about 500 m/s over one step.
    Step();
    EXPECT_NEAR(go.transform().position().x, 10.0f + kDt, 1e-4f);
    EXPECT_NEAR(go.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    // Set on the body rather than the transform, the position must show in the centre of mass
    // without a step.
    rb->SetPosition({-3, 0, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().x, -3.0f, 1e-5f);
}

TEST_F(PhysicsTest, BoxColliderResizeTakesEffectAtTheNextStep) {
    Ground();
    GameObject& wall = Box({0, 0.5f, 0}, {1, 1, 1}, 0, false, "Static box");
    GameObject& body = Box({5, 0.5f, 0}, {1, 1, 1}, 2, true, "Resting box");
    StepSeconds(1.0f);
    auto topAt = [&](float x) {
        RaycastHit hit;
        EXPECT_TRUE(physics.Raycast({x, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
        return hit.point.y;
    };
    EXPECT_NEAR(topAt(0), 1.0f, 1e-3f);
    EXPECT_NEAR(topAt(5), 1.0f, 0.02f);

    // The box grows both ways from its centre at 0.5, so its top rises from 1 to 2.
    wall.GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    body.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    // The box now spans 0.5 to 1.5 above the body's origin. It rests on the ground when the body
    // is at y = -0.5, and its top is then at 1 again.
    body.GetComponent<BoxCollider>()->SetCenter({0, 1, 0}); // box now 1 m higher on the body
    EXPECT_NEAR(topAt(0), 1.0f, 1e-3f) << "not before the step";
    Step();
    EXPECT_NEAR(topAt(0), 2.0f, 1e-3f);
    StepSeconds(2.0f);
    EXPECT_NEAR(body.transform().position().y, -0.5f, 0.03f) << "the body sinks until its moved box rests";
    EXPECT_NEAR(topAt(5), 1.0f, 0.03f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    GameObject& pusher = Box({-2, 0.5f, 0}, {1, 1, 1}, 1);
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& box = Box({0, 0.5f, 0}, {1, 1, 1}, 1);
    Step(10);
    // 60 moves of 0.05 take the pusher from -2 to 1. Its front face meets the box at x = -0.5
    // after about 20 moves and ends at 1.5, so the box has to be driven along +X.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().SetPosition(pusher.transform().position() + glm::vec3(0.05f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f) << "the kinematic body goes where it is put";
    EXPECT_GT(box.transform().position().x, 1.3f) << "and shoves the dynamic box";
}

TEST_F(PhysicsTest, ComponentsMadeBeforeThePhysicsWorldJoinIt) {
    World other;
    GameObject& go = other.CreateObject("Early");
    go.transform().SetPosition({0, 10, 0});
    go.AddComponent<Rigidbody>();
    go.AddComponent<BoxCollider>();
    // Built after the components, so it has to pick up those already in the world. It is stepped
    // directly because the fixture's Step drives the other PhysicsWorld.
    PhysicsWorld late(other);
    for (int i = 0; i < 10; ++i)
        late.Step(kDt);
    EXPECT_LT(go.transform().position().y, 10.0f);
    EXPECT_EQ(PhysicsWorld::Current(), &late);
}

TEST_F(PhysicsTest, CopiedBodiesSimulateOnTheirOwn) {
    Ground();
    GameObject& sample = Box({0, 2, 0}, {1, 1, 1}, 3);
    sample.GetComponent<Rigidbody>()->SetDrag(0.5f);
    // The copy starts 3 m to the side, so the two boxes cannot touch. Each has to land below its
    // own starting place, which fails if they share one simulated body.
    GameObject& copy = world.Instantiate(sample, glm::vec3(3, 4, 0), glm::quat(1, 0, 0, 0));
    auto* crb = copy.GetComponent<Rigidbody>();
    ASSERT_NE(crb, nullptr);
    EXPECT_FLOAT_EQ(crb->drag(), 0.5f);
    EXPECT_FLOAT_EQ(crb->mass(), 3.0f);
    StepSeconds(3.0f);
    EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy.transform().position().x, 3.0f, 0.02f);
    EXPECT_NEAR(sample.transform().position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace engine::test
