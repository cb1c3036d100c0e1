#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Slips divide by the rolling speed, floored so that they stay finite at a standstill.
constexpr float kMinSlipSpeed = 1.0f; // m/s
// Below this rolling speed static grip fades in (full at rest).
constexpr float kStaticGripSpeed = 1.0f; // m/s
// Sub-steps of the wheel spin per physics step: the spin is stiff against the road.
constexpr int kSpinSubsteps = 4;

float SignOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// Applies a brake of `brakeImpulse` (N·m·s over the sub-step) to the spin: it slows the
// wheel and stops it, but never turns it the other way. Returns true when it holds the wheel.
bool ApplyBrake(float& omega, float brakeImpulse, float inertia) {
    const float dw = brakeImpulse / inertia;
    if (std::fabs(omega) <= dw) {
        omega = 0.0f;
        return brakeImpulse > 0.0f;
    }
    omega -= SignOf(omega) * dw;
    return false;
}

} // namespace

WheelCollider::WheelCollider(const WheelCollider& other)
    : ComponentT<WheelCollider>(other), radius(other.radius), mass(other.mass),
      suspensionDistance(other.suspensionDistance), suspensionSpring(other.suspensionSpring),
      forwardFriction(other.forwardFriction), sidewaysFriction(other.sidewaysFriction),
      motorTorque(other.motorTorque), brakeTorque(other.brakeTorque), steerAngle(other.steerAngle),
      wheelDampingRate(other.wheelDampingRate), forceAppPointDistance(other.forceAppPointDistance),
      center(other.center) {}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(world()))
        physics->Add(*this);
}

void WheelCollider::OnDisable() {
    if (m_physics)
        m_physics->Remove(*this);
    m_grounded = false;
}

float WheelCollider::rpm() const {
    return m_omega * 60.0f / kTwoPi;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded)
        return false;
    hit = m_hit;
    return true;
}

glm::vec3 WheelCollider::worldCenter() const {
    return transform().TransformPoint(center);
}

glm::vec3 WheelCollider::down() const {
    return transform().rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const float travel = std::max(suspensionDistance, 0.0f);
    const float extension = m_grounded ? std::clamp(travel * (1.0f - m_compression), 0.0f, travel) : travel;
    position = worldCenter() + down() * extension;
    rotation = transform().rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(m_spinAngle, glm::vec3(1, 0, 0));
}

void WheelCollider::IntegrateSpinInAir(float dt) {
    const float r = std::max(radius, 1e-3f);
    const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
    const float h = dt / kSpinSubsteps;
    for (int i = 0; i < kSpinSubsteps; ++i) {
        m_omega += h / inertia * (motorTorque - wheelDampingRate * m_omega);
        ApplyBrake(m_omega, std::max(brakeTorque, 0.0f) * h, inertia);
    }
}

void WheelCollider::AdvanceSpinAngle(float dt) {
    m_spinAngle = std::fmod(m_spinAngle + m_omega * dt, kTwoPi);
    if (m_spinAngle < 0.0f)
        m_spinAngle += kTwoPi;
}

void WheelCollider::Probe() {
    const float travel = std::max(suspensionDistance, 0.0f);
    const float r = std::max(radius, 1e-3f);
    const float rayLength = travel + r;
    const Transform& t = transform();
    m_stepRotation = t.rotation();
    m_stepCenter = t.TransformPoint(center);
    RaycastHit ray;
    const LayerMask mask = m_physics->collisionMask(gameObject().layer());
    m_grounded = m_physics->Raycast(m_stepCenter, m_stepRotation * glm::vec3(0, -1, 0), rayLength, mask, ray,
                                    false, m_body);
    if (!m_grounded) {
        m_compression = 0.0f;
        m_groundBody = nullptr;
        return;
    }
    m_hitDistance = ray.distance;
    m_compression = travel > 0.0f ? (rayLength - ray.distance) / travel : 1.0f;
    m_groundBody = ray.rigidbody;
    m_hit.point = ray.point;
    m_hit.normal = ray.normal;
    m_hit.collider = ray.collider;
}

void WheelCollider::Drive(float dt, int groundedWheels) {
    if (!m_grounded) {
        IntegrateSpinInAir(dt);
        AdvanceSpinAngle(dt);
        return;
    }
    Rigidbody& body = *m_body;
    const btRigidBody& rb = *body.bulletBody();
    const float r = std::max(radius, 1e-3f);
    const float travel = std::max(suspensionDistance, 0.0f);
    const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
    const float sharing = static_cast<float>(std::max(groundedWheels, 1));

    const glm::quat wheelRotation = m_stepRotation;
    const glm::vec3 up = wheelRotation * glm::vec3(0, 1, 0);
    const glm::vec3 downDir = -up;
    const glm::vec3 origin = m_stepCenter;
    const glm::vec3 point = m_hit.point;
    const glm::vec3 n = m_hit.normal;
    const float compressionMetres = travel + r - m_hitDistance; // 0 .. travel + r

    // Relative velocity of the body against the ground at the contact.
    glm::vec3 vRel = body.GetPointVelocity(point);
    if (m_groundBody)
        vRel -= m_groundBody->GetPointVelocity(point);

    const glm::vec3 gravity = m_physics->gravity();
    const float g = glm::length(gravity);
    const glm::vec3 gravityDir = g > 0.0f ? gravity / g : glm::vec3(0.0f);

    // How much mass the contact moves along a direction, with the body free to turn, shared
    // by the grounded wheels that push at the same time. Forces meant to stop a motion in one
    // step use it, so that two wheels together do not overshoot through the body's pitch.
    const btVector3 rel = ToBt(point) - rb.getCenterOfMassPosition();
    auto responseMass = [&](const glm::vec3& dir) {
        const btVector3 arm = rel.cross(ToBt(dir));
        const float inv = rb.getInvMass() + arm.dot(rb.getInvInertiaTensorWorld() * arm);
        return inv > 0.0f ? 1.0f / (inv * sharing) : m_sprungMass;
    };

    // --- suspension: the wheel load ---
    const float weight = m_sprungMass * g * std::max(0.0f, glm::dot(up, -gravityDir));
    const float targetPosition = std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    const float springForce =
        weight + suspensionSpring.spring * (compressionMetres - targetPosition * travel);
    // Compression speed across the road: the contact's relative velocity into the ground. Not
    // along the wheel's own axis, which on a pitched body would count part of the speed along
    // the road as suspension travel and give a damper force that grows with speed.
    const float rate = -glm::dot(vRel, n); // m/s, positive while compressing
    // The damper is integrated implicitly (against the rate at the end of the step), so a
    // stiff damper cannot flip the motion from one step to the next.
    const float damperMass = responseMass(-n);
    const float damperForce =
        suspensionSpring.damper * rate / (1.0f + suspensionSpring.damper * dt / damperMass);
    const float load = std::max(0.0f, springForce + damperForce);

    // --- directions on the ground plane ---
    const glm::vec3 rolling =
        glm::angleAxis(glm::radians(steerAngle), up) * (wheelRotation * glm::vec3(0, 0, 1));
    glm::vec3 fwd = rolling - n * glm::dot(rolling, n);
    const float fwdLength = glm::length(fwd);
    fwd = fwdLength > 1e-5f ? fwd / fwdLength
                            : glm::normalize(glm::cross(wheelRotation * glm::vec3(1, 0, 0), n));
    const glm::vec3 side = glm::cross(n, fwd);

    const float vLong = glm::dot(vRel, fwd);
    const float vLat = glm::dot(vRel, side);
    const float slipSpeed = std::max(std::fabs(vLong), kMinSlipSpeed);
    const float staticGrip = std::clamp(1.0f - std::fabs(vLong) / kStaticGripSpeed, 0.0f, 1.0f);

    // --- sideways force first ---
    const float sideSlip = std::atan(vLat / slipSpeed);
    const float latPeak = sidewaysFriction.Peak() * load;
    const float latCurve = -sidewaysFriction.Evaluate(sideSlip) * load;
    // The force that ends the sideways sliding in this step, gravity's pull included.
    const float latStick = -m_sprungMass * glm::dot(gravity, side) - responseMass(side) * vLat / dt;
    const float latLimit = std::max(std::fabs(latCurve), staticGrip * latPeak);
    const float latForce = std::clamp(latStick, -latLimit, latLimit);

    // --- forward force within what the friction ellipse leaves, with the spin ---
    const float lonPeak = forwardFriction.Peak() * load;
    float lonMax = lonPeak;
    if (latPeak > 0.0f) {
        const float used = latForce / latPeak;
        lonMax = lonPeak * std::sqrt(std::max(0.0f, 1.0f - used * used));
    }
    const float h = dt / kSpinSubsteps;
    const float brake = std::max(brakeTorque, 0.0f);
    float lonSum = 0.0f;
    bool held = false;
    for (int i = 0; i < kSpinSubsteps; ++i) {
        const float slipVelocity = vLong - m_omega * r; // > 0 braking, < 0 driving
        float f = -forwardFriction.Evaluate(slipVelocity / slipSpeed) * load;
        f = std::clamp(f, -lonMax, lonMax);
        // No more road torque than what brings the rubber to the road speed in the sub-step.
        const float cap = std::fabs(slipVelocity) * inertia / (r * r * h);
        f = std::clamp(f, -cap, cap);
        m_omega += h / inertia * (motorTorque - f * r - wheelDampingRate * m_omega);
        held = ApplyBrake(m_omega, brake * h, inertia);
        lonSum += f;
    }
    float lonForce = lonSum / kSpinSubsteps;
    if (held) {
        // The brake holds the wheel: the tyre grips like a foot on the ground, up to what the
        // curve and the brake allow, so a braked wheel stops the body and holds it on a slope.
        const float stick = -m_sprungMass * glm::dot(gravity, fwd) - responseMass(fwd) * vLong / dt;
        const float limit = std::max(std::fabs(lonForce), staticGrip * lonMax);
        const float low = std::max(-limit, (motorTorque - brake) / r);
        const float high = std::min(limit, (motorTorque + brake) / r);
        if (low <= high)
            lonForce = std::clamp(stick, low, high);
    }
    AdvanceSpinAngle(dt);

    // --- forces on the body, at the base of the resting wheel raised by forceAppPointDistance ---
    const glm::vec3 base = origin + downDir * (travel * (1.0f - targetPosition) + r);
    const glm::vec3 at = base + up * forceAppPointDistance;
    const glm::vec3 force = n * load + fwd * lonForce + side * latForce;
    body.bulletBody()->applyForce(ToBt(force), ToBt(at) - rb.getCenterOfMassPosition());
    if (m_groundBody && !m_groundBody->isKinematic()) {
        btRigidBody* other = m_groundBody->bulletBody();
        other->activate(true);
        other->applyForce(ToBt(-force), ToBt(point) - other->getCenterOfMassPosition());
    }

    m_hit.forwardDir = fwd;
    m_hit.sidewaysDir = side;
    m_hit.force = load;
    m_hit.forwardSlip = (vLong - m_omega * r) / slipSpeed;
    m_hit.sidewaysSlip = sideSlip;
}

} // namespace engine
