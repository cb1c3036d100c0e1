// A wheel on a Rigidbody: a ray-cast suspension with a slip-curve tyre. Put it on a child
// object of the body (or on the body's object); the wheel's up axis is its object's +Y
// (the suspension travels along -Y, "down"), it rolls along its object's +Z turned by
// steerAngle about up, and its spin axis is its object's +X. The wheel has no collider of
// its own: each step one ray from the wheel centre down by suspensionDistance + radius
// finds the ground (solid colliders the wheel's layer collides with; the own body and
// triggers are skipped).
//
// The model, in short (full text in docs/physics.md):
//  - compression x = suspensionDistance + radius - hit distance (metres, 0 = fully extended)
//  - suspension force (the wheel load, N, >= 0, along the ground normal):
//      sprungMass·g·(up·-gravityDir) + spring·(x - targetPosition·suspensionDistance)
//      + damper·(compression rate) (integrated implicitly: stiff dampers stay stable)
//    so the body settles with the suspension at targetPosition under its weight.
//    sprungMass is the share of the body's mass carried by this wheel (static balance of
//    the wheels about the centre of mass).
//  - slips (signs in WheelHit.h): forward (v - w·r)/max(|v|, 1 m/s); sideways
//    atan(v_side / max(|v|, 1 m/s)).
//  - tyre forces = -sign(slip)·curve(|slip|)·load along forwardDir and sidewaysDir; the
//    sideways force first, the forward force within what is left of the friction ellipse;
//    no force larger than what stops the sliding in one step (no overshoot at low speed);
//    below about 1 m/s static grip holds the wheel up to the curve's peak (a braked wheel
//    holds on a slope).
//  - wheel spin: I·dw/dt = motorTorque - forward force·r - wheelDampingRate·w, brakes
//    stop the spin up to brakeTorque (never reverse it); I = mass·r²/2; integrated in
//    sub-steps of the physics step.
//  - forces act on the body at the application point: forceAppPointDistance above the
//    base of the wheel at its rest position.
// Fields are plain settings read at every step; rpm, the ground hit and the pose are the
// results of the last step.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct Access;
}

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public ComponentT<WheelCollider> {
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other); // copies the settings, not the spin or contact

    // --- settings ---
    float radius = 0.5f;             // metres
    float mass = 20.0f;              // kg (spin inertia = mass·radius²/2)
    float suspensionDistance = 0.3f; // metres of travel below `center`
    JointSpring suspensionSpring;    // N/m, N·s/m, target 0..1
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    float motorTorque = 0.0f;           // N·m; positive drives the wheel forward
    float brakeTorque = 0.0f;           // N·m, >= 0; opposes the spin, never reverses it
    float steerAngle = 0.0f;            // degrees about the wheel's up axis; positive turns right
    float wheelDampingRate = 0.25f;     // N·m per rad/s of spin, > 0
    float forceAppPointDistance = 0.0f; // metres above the base of the resting wheel
    glm::vec3 center{0.0f};             // wheel centre (top of the travel) in the object's space

    // --- results of the last step ---
    // Spin in revolutions per minute; positive rolling forward.
    float rpm() const;
    // Spin in rad/s.
    float angularVelocity() const { return m_omega; }
    bool isGrounded() const { return m_grounded; }
    // false (and `hit` untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Suspension compression as a fraction of suspensionDistance (0 extended, 1 compressed;
    // above 1 when the ground reaches past the travel). 0 in the air.
    float compression() const { return m_compression; }
    // Share of the body's mass this wheel carries, kg.
    float sprungMass() const { return m_sprungMass; }
    // Pose of the wheel for drawing: centre moved along the travel to the ground (or fully
    // extended in the air), turned by steerAngle about up and by the accumulated spin about
    // the axle.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

    // --- geometry ---
    glm::vec3 worldCenter() const; // the ray's origin
    glm::vec3 down() const;        // unit, the wheel object's -up
    Rigidbody* attachedRigidbody() const { return m_body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    friend class Rigidbody;

    // One physics step in two passes over a body's wheels: Probe casts the ray; Drive
    // computes suspension, tyre and spin and adds the forces to the body. `groundedWheels`
    // is how many wheels of the body touch the ground (they share the body's response).
    void Probe();
    void Drive(float dt, int groundedWheels);
    void IntegrateSpinInAir(float dt);
    void AdvanceSpinAngle(float dt);

    PhysicsWorld* m_physics = nullptr;
    Rigidbody* m_body = nullptr;
    float m_omega = 0.0f;       // rad/s
    float m_spinAngle = 0.0f;   // radians, wrapped to [0, 2pi)
    float m_compression = 0.0f; // fraction
    float m_sprungMass = 0.0f;  // kg
    bool m_grounded = false;
    WheelHit m_hit;
    float m_hitDistance = 0.0f;   // along the ray, metres
    glm::vec3 m_stepCenter{0.0f}; // world centre and rotation taken by Probe for this step
    glm::quat m_stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Rigidbody* m_groundBody = nullptr; // body of the ground collider, if any
};

} // namespace engine
