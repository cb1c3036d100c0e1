/*
 * Checks ray queries against tilted ground, stacked boxes and triggers, and which meshes a
 * MeshCollider accepts. Except for the dynamic mesh, the queries run without a physics step first,
 * so newly made colliders, their layers and their trigger flags have to be visible at once. The
 * mesh on a dynamic body gets one step, after which the error must be logged and rays must miss
 * it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, RaycastReturnsPointNormalDistanceAndCollider) {
    GameObject& ground = Ground(100.0f, 20.0f); // falls away towards +Z
    RaycastHit hit;
    // The direction has length 2, yet the distance must be 10: it is measured in world units, not
    // in multiples of the direction. The ground tilts about the origin, so it is still at y = 0
    // under this ray.
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -2, 0}, 50, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    const glm::vec3 expectedNormal = ground.transform().up();
    EXPECT_NEAR(glm::dot(hit.normal, expectedNormal), 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, ground.GetComponent<MeshCollider>());
    EXPECT_TRUE(hit.collider->CompareTag("Road"));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 9.0f)) << "too short";
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, 1, 0})) << "pointing away";
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, 0, 0})) << "no direction";
    EXPECT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0})) << "infinite length";
}

TEST_F(PhysicsTest, RaycastMasksTriggersAndIgnoredBodies) {
    constexpr int kRoad = 9, kBikes = 10;
    Ground(100.0f, 0.0f, kRoad);
    GameObject& bike = Box({0, 1, 0}, {1, 1, 1}, 1, true, "Bike");
    bike.SetLayer(kBikes);
    GameObject& gate = Box({0, 3, 0}, {1, 1, 1}, 0, false, "Gate");
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* bikeBody = bike.GetComponent<Rigidbody>();
    bikeBody->SetUseGravity(false);

    struct Case {
        LayerMask mask;
        bool hitTriggers;
        const Rigidbody* ignore;
        const char* expected; // object name, or nullptr for no hit
        float distance;
    };
    // Surfaces met from y = 10 downwards: gate top at 3.5 (6.5 away), bike top at 1.5 (8.5 away),
    // ground at 0 (10 away). Layer 3 holds no object, so that case expects a miss.
    const Case cases[] = {
        {kAllLayers, false, nullptr, "Bike", 8.5f},         {kAllLayers, true, nullptr, "Gate", 6.5f},
        {LayerBit(kRoad), false, nullptr, "Ground", 10.0f}, {LayerBit(kBikes), false, nullptr, "Bike", 8.5f},
        {LayerBit(kBikes), true, nullptr, "Bike", 8.5f}, // the gate is on layer 0
        {kAllLayers, false, bikeBody, "Ground", 10.0f},     {LayerBit(3), true, nullptr, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = physics.Raycast({0, 10, 0}, {0, -1, 0}, 50, c.mask, hit, c.hitTriggers, c.ignore);
        // Ends the test on a mismatch, because the checks below need both a filled hit and a
        // non-null expected name.
        ASSERT_EQ(got, c.expected != nullptr) << "mask " << c.mask;
        if (got) {
            EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << "mask " << c.mask;
            EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
        }
    }

    std::vector<RaycastHit> hits;
    EXPECT_EQ(physics.RaycastAll({0, 10, 0}, {0, -1, 0}, 50, kAllLayers, hits, true), 3u);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Gate");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Bike");
    EXPECT_EQ(hits[1].rigidbody, bikeBody);
    EXPECT_EQ(hits[2].collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
    // hits still holds three results going in, but the count must cover this query alone.
    EXPECT_EQ(physics.RaycastAll({0, 10, 0}, {0, -1, 0}, 50, kAllLayers, hits), 2u) << "triggers skipped";
}

TEST_F(PhysicsTest, MeshColliderRejectsBrokenMeshes) {
    GameObject& go = world.CreateObject("Mesh");
    auto& mesh = go.AddComponent<MeshCollider>();
    // Two indices do not make a whole triangle. In the next call, index 3 is out of range for
    // three vertices.
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), std::invalid_argument);
    EXPECT_EQ(mesh.triangleCount(), 0u) << "a refused mesh leaves the old one";
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, -1, 0}));
    // This winding makes the face point up, as in Ground, and the triangle covers the origin,
    // where the ray comes down.
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 2}}, {0, 2, 1});
    EXPECT_TRUE(physics.Raycast({0, 1, 0}, {0, -1, 0}, 5)) << "takes effect before the next step's queries";
}

TEST_F(PhysicsTest, MeshOnADynamicBodyIsRefusedWithAnError) {
    // Made before the body and mesh, so it catches the error whether it is logged during setup or
    // in the step.
    ScopedLogCapture capture;
    GameObject& go = world.CreateObject("Bad");
    go.AddComponent<Rigidbody>();
    go.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 2}}, {0, 2, 1});
    Step();
    EXPECT_TRUE(capture.Contains("concave mesh"));
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, -1, 0}, 5));
}

} // namespace
} // namespace engine::test
