// A simulated body. Its shape is made of the solid colliders on its object and on child
// objects that have no Rigidbody of their own; wheels (WheelCollider on child objects) push
// it through ray-cast suspension and tyre forces.
//
// Units: kg, metres, seconds, radians; world space unless a name says local. The body's
// pose is its object's transform: the physics world writes it after every step, and a
// transform changed by other code (or SetPosition/SetRotation) teleports the body at the
// next step, keeping its velocity.
//
// Damping like common engines: after each step v *= 1 / (1 + drag·dt) and
// w *= 1 / (1 + angularDrag·dt); drag and angularDrag are per second, unit-less.
// Rotation locks (RigidbodyConstraints::FreezeRotationX/Y/Z) are about the body's own axes.
//
// The body works without a PhysicsWorld (values are kept) but only moves in one.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

namespace physics_detail {
struct Access;
}

class Collider;
class PhysicsWorld;
class WheelCollider;

class Rigidbody : public ComponentT<Rigidbody> {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other); // copies the settings, not the motion
    ~Rigidbody() override;

    // --- settings ---
    float mass() const { return m_mass; } // kg, default 1
    void SetMass(float kg);               // > 0
    float drag() const { return m_drag; } // per second, default 0
    void SetDrag(float drag) { m_drag = drag; }
    float angularDrag() const { return m_angularDrag; } // per second, default 0.05
    void SetAngularDrag(float drag) { m_angularDrag = drag; }
    float maxAngularVelocity() const { return m_maxAngularVelocity; } // rad/s, default 7
    void SetMaxAngularVelocity(float radPerSecond) { m_maxAngularVelocity = radPerSecond; }
    // Centre of mass in the object's local space, metres (default: the object's origin).
    const glm::vec3& centerOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;
    // Principal moments about the local axes through the centre of mass, kg·m². By default
    // computed from the bounding box of the colliders and the mass (recomputed when they
    // change); SetInertiaTensor fixes it, ResetInertiaTensor goes back to automatic.
    glm::vec3 inertiaTensor() const;
    void SetInertiaTensor(const glm::vec3& diagonal);
    void ResetInertiaTensor();
    bool useGravity() const { return m_useGravity; } // default true
    void SetUseGravity(bool use);
    // Kinematic bodies follow their transform and push dynamic bodies; forces do nothing.
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Sleeping: a body at rest stops being simulated until touched. Off for bodies with
    // wheels (they always need their suspension) and when disallowed here.
    bool sleepingAllowed() const { return m_sleepingAllowed; }
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    void WakeUp();

    // --- motion ---
    glm::vec3 velocity() const; // m/s, of the centre of mass
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);
    // Velocity of the body at a world point, m/s.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    // Teleports: the object's world position (of its origin, not the centre of mass) and
    // rotation. Velocity is kept.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& worldPosition);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& worldRotation);

    // --- forces (see ForceMode). Force and Acceleration act during the next step and are
    // then cleared; Impulse and VelocityChange change the velocity at once. ---
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force given in the body's local axes.
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    // The wheels pushing this body (valid after the physics world has taken them in).
    const std::vector<WheelCollider*>& wheels() const { return m_wheels; }
    // The Bullet body, for engine code and benchmarks.
    btRigidBody* bulletBody() const { return m_rb.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    friend class WheelCollider;

    // Takes in pending shape and mass changes, so that impulses and reads right after a
    // change see the new body.
    void EnsureReady() const;
    void UpdateMassProperties();
    void ApplyLocks();
    void PreStep(float dt);
    void PostStep(float dt);
    void SyncFromTransform(bool force);
    void RebuildShape();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    glm::vec3 m_centerOfMass{0.0f};
    glm::vec3 m_inertia{1.0f / 6.0f};
    bool m_inertiaSet = false;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_sleepingAllowed = true;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

    // --- runtime ---
    PhysicsWorld* m_physics = nullptr;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btRigidBody> m_rb;
    std::vector<Collider*> m_colliders; // solid colliders in the compound, by child index
    std::vector<WheelCollider*> m_wheels;
    bool m_inWorld = false;
    bool m_massDirty = true;
    glm::vec3 m_pendingAngularAcceleration{0.0f};
    // Pose written to the transform after the last step (to notice outside moves).
    glm::vec3 m_writtenPosition{0.0f};
    glm::quat m_writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities before the last step, for the impact speed of new contacts.
    glm::vec3 m_preStepVelocity{0.0f};
    glm::vec3 m_preStepAngularVelocity{0.0f};
    glm::vec3 m_preStepCenter{0.0f};
};

} // namespace engine
