#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"

namespace engine::test {
namespace {

// Writes down every physics event its object hears.
class EventLog : public Component {
public:
    // For a trigger entry, collision stays default-constructed. other is a plain pointer, so it
    // may be followed only while that collider still exists.
    struct Entry {
        bool trigger;
        Collider* other;
        Collision collision;
        std::uint64_t step; // PhysicsWorld::stepCount() when heard
    };
    std::vector<Entry> entries;

    // Current() has to be the world that is delivering, or step would hold another world's count.
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({false, c.collider, c, PhysicsWorld::Current()->stepCount()});
    }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({true, &other, {}, PhysicsWorld::Current()->stepCount()});
    }
    std::size_t Count(bool trigger) const {
        std::size_t n = 0;
        for (const Entry& e : entries)
            n += e.trigger == trigger;
        return n;
    }
};

TEST_F(PhysicsTest, TriggerEnterFiresOncePerEntryAfterTheStep) {
    // No Rigidbody is added, so the mass of 0 goes unused. The gate fills z from -0.25 to 0.25.
    GameObject& gate = Box({0, 1, 0}, {4, 2, 0.5f}, 0, false, "Gate");
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<EventLog>();

    // A body carried through the gate on a kinematic path, with its listener on the body's
    // object and the collider on a child.
    GameObject& rider = world.CreateObject("Rider");
    rider.transform().SetPosition({0, 1, -3});
    auto& rb = rider.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    GameObject& shell = world.CreateObject("Shell", &rider);
    auto& shellBox = shell.AddComponent<BoxCollider>();
    shellBox.SetSize({1, 1, 1});
    auto& riderLog = rider.AddComponent<EventLog>();

    MainLoop loop(world);
    physics.Install(loop);
    // start is read once, before the loop, so the frames are equal steps: from -3 to 0 in 30
    // frames is 0.1 each. The shell reaches 0.5 ahead of the rider, so its box first overlaps the
    // gate near z = -0.7, in frame 23.
    auto moveTo = [&](float z, int frames) {
        const float start = rider.transform().position().z;
        for (int i = 1; i <= frames; ++i) {
            rider.transform().SetPosition({0, 1, start + (z - start) * i / frames});
            physics.Step(kDt);
            EXPECT_TRUE(gateLog.entries.empty() || gateLog.entries.back().step <= physics.stepCount());
            physics.DeliverEvents();
        }
    };
    moveTo(0.0f, 30); // into the gate, and stay there a while
    // The boxes overlap throughout this small move, so staying inside must not count as a second
    // entry.
    moveTo(0.1f, 20);
    ASSERT_EQ(gateLog.Count(true), 1u);
    EXPECT_EQ(gateLog.entries[0].other, &shellBox);
    ASSERT_EQ(riderLog.Count(true), 1u) << "the body's object hears its child's trigger entry";
    EXPECT_EQ(riderLog.entries[0].other, gate.GetComponent<BoxCollider>());
    moveTo(4.0f, 20); // out
    moveTo(0.0f, 20); // and in again
    EXPECT_EQ(gateLog.Count(true), 2u);
    EXPECT_EQ(gateLog.Count(false), 0u) << "a trigger never reports a collision";

    // Through the main loop's hooks: queued by the physics step, heard in the events phase.
    std::uint64_t heardAtStep = 0;
    bool heardInsideStep = false;
    bool stepping = false;
    // The installed hook is copied out before it is replaced, so the wrapper still runs the real
    // physics step.
    auto step = loop.hooks().physicsStep;
    loop.hooks().physicsStep = [&](float dt) {
        stepping = true;
        step(dt);
        stepping = false;
    };
    // Leaves the gate with direct steps. The rider is then put back inside without a step, so the
    // new entry can arise only in a frame of the loop.
    moveTo(4.0f, 20);
    rider.transform().SetPosition({0, 1, 0});
    const std::size_t before = gateLog.entries.size();
    // Ends after the first frame that brings an entry, so no further step runs before the step
    // numbers are compared. Five frames is the limit if nothing arrives.
    for (int i = 0; i < 5 && gateLog.entries.size() == before; ++i) {
        heardInsideStep = heardInsideStep || stepping;
        loop.RunFrame(kDt);
    }
    ASSERT_EQ(gateLog.entries.size(), before + 1);
    heardAtStep = gateLog.entries.back().step;
    EXPECT_FALSE(heardInsideStep);
    EXPECT_EQ(heardAtStep, physics.stepCount());
}

TEST_F(PhysicsTest, ContactBeginReportsTheImpactSpeedOnce) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<EventLog>();
    // The underside starts at 5 m, so the fall takes about 1 s of the 3 s. Speed grows by 0.196
    // m/s per step, which the 0.3 tolerance on the impact speed covers.
    GameObject& box = Box({0, 5.5f, 0}, {1, 1, 1}, 4);
    auto& boxLog = box.AddComponent<EventLog>();
    StepSeconds(3.0f); // falls 5 m, lands, rests

    ASSERT_EQ(boxLog.Count(false), 1u);
    const Collision& c = boxLog.entries[0].collision;
    EXPECT_EQ(c.collider, ground.GetComponent<MeshCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, &ground);
    // v = sqrt(2 g h) = 9.9 m/s, within the distance covered in one step.
    EXPECT_NEAR(glm::length(c.relativeVelocity), std::sqrt(2 * 9.81f * 5.0f), 0.3f);
    EXPECT_GT(c.relativeVelocity.y, 0.0f) << "the ground moves up relative to the falling box";
    ASSERT_GT(c.contactCount, 0u);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.3f);

    ASSERT_EQ(groundLog.Count(false), 1u) << "the other side hears it too";
    const Collision& g = groundLog.entries[0].collision;
    EXPECT_EQ(g.rigidbody, box.GetComponent<Rigidbody>());
    // Each side gets the contact from its own point of view, so the relative velocity and the
    // normal change sign.
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);

    // Lift it off and drop it again from 1 m: a new contact, at 4.4 m/s.
    box.transform().SetPosition({0, 1.5f, 0});
    StepSeconds(1.0f);
    ASSERT_EQ(boxLog.Count(false), 2u);
    EXPECT_NEAR(glm::length(boxLog.entries[1].collision.relativeVelocity), std::sqrt(2 * 9.81f), 0.3f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
    constexpr int kGhosts = 8, kFloor = 9;
    Ground(400.0f, 0.0f, kFloor);
    physics.IgnoreLayerCollision(kGhosts, kFloor);
    // Asked in reverse order, because an ignored pair has no direction.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kFloor, kGhosts));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(kGhosts, kGhosts));
    GameObject& ghost = Box({0, 2, 0}, {1, 1, 1}, 1, true, "Ghost");
    ghost.SetLayer(kGhosts);
    GameObject& solid = Box({3, 2, 0}, {1, 1, 1}, 1, true, "Solid");
    auto& ghostLog = ghost.AddComponent<EventLog>();
    StepSeconds(1.5f);
    EXPECT_LT(ghost.transform().position().y, -2.0f) << "falls through the ignored floor";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(ghostLog.entries.empty());

    // Turning the pair back on applies from the next step.
    physics.IgnoreLayerCollision(kGhosts, kFloor, false);
    ghost.transform().SetPosition({0, 2, 0});
    // Moving the transform keeps the velocity, so without this the box would start again at the
    // roughly 15 m/s it gained while falling.
    ghost.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0));
    StepSeconds(1.5f);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(ghostLog.Count(false), 1u);

    // A layer changed on the object is noticed too.
    solid.SetLayer(kGhosts);
    // By now solid is resting on the floor, so the new layer must also end a contact that already
    // exists.
    physics.IgnoreLayerCollision(kGhosts, kFloor);
    StepSeconds(1.0f);
    EXPECT_LT(solid.transform().position().y, 0.0f);
}

// A layer outside 0..31 is a caller's fault: a debug or sanitizer build stops there; a release
// build says so and leaves the matrix alone (it used to write past it).
TEST_F(PhysicsTest, LayerOutsideTheMatrixIsAFault) {
    if (AssertsAbort()) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(physics.IgnoreLayerCollision(40, 1), "layers lie in 0\\.\\.31");
        return;
    }
    ResetAssertReports();
    ScopedLogCapture log;
    physics.IgnoreLayerCollision(40, 1);
    physics.IgnoreLayerCollision(1, -3);
    EXPECT_EQ(log.Count("PhysicsWorld::IgnoreLayerCollision: layers lie in 0..31"), 1u);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(physics.collisionMask(layer), kAllLayers) << layer;
}

TEST_F(PhysicsTest, HandlerExceptionsAreLoggedAndOthersStillHear) {
    class Thrower : public Component {
    public:
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Ground();
    GameObject& box = Box({0, 1, 0}, {1, 1, 1}, 1);
    box.AddComponent<Thrower>();
    // Shares the object with Thrower, so the same landing concerns both. An exception that escaped
    // DeliverEvents would fail the test.
    auto& log = box.AddComponent<EventLog>();
    ScopedLogCapture capture;
    StepSeconds(1.0f);
    EXPECT_EQ(log.Count(false), 1u);
    EXPECT_TRUE(capture.Contains("boom"));
}

} // namespace
} // namespace engine::test
