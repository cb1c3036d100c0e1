// Small worlds for the physics tests: a World with its PhysicsWorld, flat and tilted ground
// meshes, boxes and a two-wheeled body.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test {

inline constexpr float kDt = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld physics{world};

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            physics.Step(kDt);
            physics.DeliverEvents();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }

    // A square of side `size` metres centred on the origin, tilted by `pitchDegrees` about X
    // (positive: the ground falls away towards +Z), tagged "Road".
    GameObject& Ground(float size = 400.0f, float pitchDegrees = 0.0f, int layer = 0) {
        GameObject& go = world.CreateObject("Ground");
        go.SetTag("Road");
        go.SetLayer(layer);
        go.transform().SetRotation(glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
        const float h = size * 0.5f;
        auto& mesh = go.AddComponent<MeshCollider>();
        mesh.SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
        return go;
    }

    GameObject& Box(const glm::vec3& position, const glm::vec3& size, float mass, bool dynamic = true,
                    const std::string& name = "Box") {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(position);
        if (dynamic)
            go.AddComponent<Rigidbody>().SetMass(mass);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
};

// A 200 kg body with a wheel 0.7 m ahead and one 0.7 m behind its centre, roll locked like
// a motorbike's. The wheels' centres are 0.1 m below the body's origin.
struct TwoWheeler {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;

    static constexpr float kMass = 200.0f;
    static constexpr float kRadius = 0.3f;
    static constexpr float kTravel = 0.2f;

    TwoWheeler(World& world, const glm::vec3& groundPoint, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
               float targetPosition = 0.5f) {
        root = &world.CreateObject("TwoWheeler");
        // Start with the suspension about at its rest point.
        const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
        root->transform().SetPositionAndRotation(
            groundPoint + up * (0.1f + kRadius + kTravel * (1 - targetPosition)), rotation);
        body = &root->AddComponent<Rigidbody>();
        body->SetMass(kMass);
        body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
        body->SetCenterOfMass(glm::vec3(0, -0.05f, 0));
        auto& box = root->AddComponent<BoxCollider>();
        box.SetSize(glm::vec3(0.4f, 0.5f, 1.6f));
        box.SetCenter(glm::vec3(0, 0.3f, 0));
        front = &AddWheel(world, "Front", 0.7f, targetPosition);
        rear = &AddWheel(world, "Rear", -0.7f, targetPosition);
    }

    WheelCollider& AddWheel(World& world, const char* name, float z, float targetPosition) {
        GameObject& go = world.CreateObject(name, root);
        go.transform().SetLocalPosition(glm::vec3(0, -0.1f, z));
        auto& w = go.AddComponent<WheelCollider>();
        w.radius = kRadius;
        w.suspensionDistance = kTravel;
        w.suspensionSpring = {40000.0f, 4000.0f, targetPosition};
        return w;
    }

    glm::vec3 velocity() const { return body->velocity(); }
    float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
    void Brake(float torque) { front->brakeTorque = rear->brakeTorque = torque; }
};

} // namespace engine::test
