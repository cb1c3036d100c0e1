/*
 * Keeps one btRigidBody in step with its object's Transform, in both directions. The Bullet body
 * sits at the centre of mass, so every exchange of poses adds or removes the rotated
 * m_centerOfMass. Setters that touch mass, inertia, locks or sleep only raise m_massDirty;
 * UpdateMassProperties hands the values to Bullet at the next EnsureReady or PreStep. RebuildShape
 * fills the compound from the attached colliders and puts the body in the world, PreStep runs
 * before Bullet advances and PostStep after it. The pose last exchanged is kept in
 * m_writtenPosition and m_writtenRotation, which is how a move made from outside is noticed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Assert.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Shape of a body without colliders: it is simulated but touches nothing.
btCollisionShape* EmptyShape() {
    // One instance serves all bodies, so it must not be given state that belongs to a single body.
    static btEmptyShape s_empty;
    return &s_empty;
}

// Gives 1 for each free axis and 0 for each locked one, ready to multiply with a vector:
// FreezeRotationY alone gives (1, 0, 1).
glm::vec3 LockedAxesMask(RigidbodyConstraints c) {
    return glm::vec3(HasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                     HasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                     HasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
}

} // namespace

Rigidbody::Rigidbody() {
    // False leaves out the compound's own AABB tree. The compound stays unattached until
    // RebuildShape has children to put in it.
    m_compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, EmptyShape(), ToBt(m_inertia));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    m_rb = std::make_unique<btRigidBody>(info);
    // Bullet hands back plain collision objects; the kind index tells that the user pointer of
    // this one is a Rigidbody.
    m_rb->setUserPointer(this);
    m_rb->setUserIndex(physics_detail::kKindBody);
    // No gyroscopic term: it is not what common engines simulate, and with a locked axis
    // (a zero moment) Bullet's implicit gyroscopic solve injects spin about that axis.
    m_rb->setFlags(m_rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

// Copies settings only. The new Bullet body starts at rest, and colliders, wheels, world
// membership and pending angular acceleration are not taken from the source.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentT<Rigidbody>(other), m_mass(other.m_mass), m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag), m_maxAngularVelocity(other.m_maxAngularVelocity),
      m_centerOfMass(other.m_centerOfMass), m_inertia(other.m_inertia), m_inertiaSet(other.m_inertiaSet),
      m_useGravity(other.m_useGravity), m_isKinematic(other.m_isKinematic),
      m_sleepingAllowed(other.m_sleepingAllowed), m_constraints(other.m_constraints) {
    m_compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, EmptyShape(), ToBt(m_inertia));
    info.m_friction = 0.6f;
    m_rb = std::make_unique<btRigidBody>(info);
    m_rb->setUserPointer(this);
    m_rb->setUserIndex(physics_detail::kKindBody);
    // No gyroscopic term: it is not what common engines simulate, and with a locked axis
    // (a zero moment) Bullet's implicit gyroscopic solve injects spin about that axis.
    m_rb->setFlags(m_rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

Rigidbody::~Rigidbody() {
    // Bullet's world holds a plain pointer to m_rb, so the body must leave before m_rb is freed.
    if (m_physics)
        m_physics->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(world()))
        physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (m_physics)
        m_physics->Remove(*this);
}

// --- settings ---

void Rigidbody::SetMass(float kg) {
    MC_ASSERT(kg > 0.0f, "Rigidbody::SetMass: the mass must be above 0 kg");
    m_mass = kg;
    // Bullet sees the new mass only at the next EnsureReady or PreStep, so several setters in a
    // row cost one update.
    m_massDirty = true;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (local == m_centerOfMass)
        return;
    m_centerOfMass = local;
    // The Bullet body sits at the centre of mass: its pose and its shape's children move.
    if (m_physics)
        m_physics->MarkDirty();
    else
        SyncFromTransform(true);
}

// Scale is not applied: at position (0, 1, 0), unrotated, a centre of (0, -0.5, 0) gives (0, 0.5,
// 0) whatever the object's scale.
glm::vec3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * m_centerOfMass;
}

// Not a plain getter: it may take in collider changes and recompute the inertia first.
glm::vec3 Rigidbody::inertiaTensor() const {
    EnsureReady();
    return m_inertia;
}

// Brings lazily kept state up to date, also from const getters. Refresh goes first because a
// derived inertia depends on the attached shapes.
void Rigidbody::EnsureReady() const {
    auto* self = const_cast<Rigidbody*>(this);
    if (m_physics)
        m_physics->Refresh();
    if (m_massDirty)
        self->UpdateMassProperties();
}

void Rigidbody::SetInertiaTensor(const glm::vec3& diagonal) {
    m_inertia = diagonal;
    // From here on UpdateMassProperties leaves m_inertia alone, even when the mass or the shapes
    // change, until ResetInertiaTensor.
    m_inertiaSet = true;
    m_massDirty = true;
}

void Rigidbody::ResetInertiaTensor() {
    m_inertiaSet = false;
    m_massDirty = true;
}

// The flag stops Bullet from handing world gravity to this body later; setGravity makes the change
// count at once. Without a PhysicsWorld the default gravity is used.
void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (use) {
        m_rb->setFlags(m_rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_rb->setGravity(m_physics ? ToBt(m_physics->gravity()) : btVector3(0, -9.81f, 0));
    } else {
        m_rb->setFlags(m_rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_rb->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == m_isKinematic)
        return;
    m_isKinematic = kinematic;
    m_massDirty = true;
    if (m_physics)
        m_physics->MarkDirty(); // re-added with its new kind
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    m_massDirty = true;
    // Removes spin about newly locked axes now; the inertia and the factors follow with the next
    // mass update.
    ApplyLocks();
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
    m_sleepingAllowed = allowed;
    m_massDirty = true;
}

bool Rigidbody::IsSleeping() const {
    // Bodies held in DISABLE_DEACTIVATION, such as kinematic ones or those with wheels, do not
    // count as sleeping.
    return m_rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    m_rb->activate(true);
}

// --- motion ---

glm::vec3 Rigidbody::velocity() const {
    return ToGlm(m_rb->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    m_rb->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. Setting zero
    // leaves a sleeper asleep.
    if (v != glm::vec3(0.0f))
        m_rb->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return ToGlm(m_rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    m_rb->setAngularVelocity(ToBt(w));
    ApplyLocks();
    if (w != glm::vec3(0.0f))
        m_rb->activate(true);
}

// Adds the spin's share, w x r, with r measured from the centre of mass: v = (1, 0, 0), w = (0, 2,
// 0) and r = (0, 0, 1) give (3, 0, 0).
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    const glm::vec3 com = ToGlm(m_rb->getCenterOfMassPosition());
    return velocity() + glm::cross(angularVelocity(), worldPoint - com);
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::SetPosition(const glm::vec3& worldPosition) {
    transform().SetPosition(worldPosition);
    // Forced, so the body moves now and keeps its velocity. For a kinematic body this is a
    // teleport: PreStep then finds no difference and sets zero velocity, unlike after a move of
    // the Transform itself.
    SyncFromTransform(true);
}

glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(const glm::quat& worldRotation) {
    transform().SetRotation(worldRotation);
    SyncFromTransform(true);
}

// --- forces ---

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // An impulse is divided by the mass Bullet holds at this moment, so a pending SetMass must
    // reach it first.
    EnsureReady();
    if (m_isKinematic)
        return;
    m_rb->activate(true);
    switch (mode) {
    case ForceMode::Force:
        m_rb->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Scaled by mass so that Bullet's division cancels it: 3 m/s² on 2 kg is applied as 6 N.
        m_rb->applyCentralForce(ToBt(force * m_mass));
        break;
    case ForceMode::Impulse:
        m_rb->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity ignores the linear factor, so it is multiplied in here to keep frozen
        // axes still.
        m_rb->setLinearVelocity(m_rb->getLinearVelocity() + ToBt(force) * m_rb->getLinearFactor());
        break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    EnsureReady();
    if (m_isKinematic)
        return;
    m_rb->activate(true);
    // Bullet wants the offset from the centre of mass and adds the torque rel x force: 10 N along
    // Y at 1 m along X turns the body with 10 N·m about Z.
    const btVector3 rel = ToBt(worldPoint) - m_rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        m_rb->applyForce(ToBt(force), rel);
        break;
    case ForceMode::Acceleration:
        m_rb->applyForce(ToBt(force * m_mass), rel);
        break;
    case ForceMode::Impulse:
        m_rb->applyImpulse(ToBt(force), rel);
        break;
    case ForceMode::VelocityChange:
        // The impulse that gives this velocity change at the centre of mass.
        m_rb->applyImpulse(ToBt(force * m_mass), rel);
        break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    EnsureReady();
    if (m_isKinematic)
        return;
    m_rb->activate(true);
    switch (mode) {
    case ForceMode::Force:
        m_rb->applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        // Needs dt to become a change of spin, so calls add up here until PreStep applies and
        // clears the sum.
        m_pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        m_rb->applyTorqueImpulse(ToBt(torque));
        ApplyLocks();
        break;
    case ForceMode::VelocityChange:
        m_rb->setAngularVelocity(m_rb->getAngularVelocity() + ToBt(torque));
        ApplyLocks();
        break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

// --- stepping (called by PhysicsWorld) ---

void Rigidbody::UpdateMassProperties() {
    m_massDirty = false;
    if (!m_inertiaSet) {
        // Bullet derives a compound's inertia from its bounding box, so the compound's local AABB
        // must be current here.
        if (m_rb->getCollisionShape() == m_compound.get() && m_compound->getNumChildShapes() > 0) {
            btVector3 inertia;
            m_compound->calculateLocalInertia(m_mass, inertia);
            m_inertia = ToGlm(inertia);
        } else {
            // A cube of side 1 has m(1 + 1) / 12 = m / 6 about each axis: 12 kg gives 2 kg·m².
            m_inertia = glm::vec3(m_mass / 6.0f); // a unit cube
        }
    }
    if (m_isKinematic) {
        // Zero mass makes Bullet set CF_STATIC_OBJECT, so the flags are corrected after this call,
        // not before.
        m_rb->setMassProps(0.0f, btVector3(0, 0, 0));
        m_rb->setCollisionFlags((m_rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        m_rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        m_rb->setCollisionFlags(m_rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A zero moment gives a zero inverse moment in Bullet: the body cannot turn about
        // that local axis whatever the torque.
        const glm::vec3 inertia = m_inertia * LockedAxesMask(m_constraints);
        m_rb->setMassProps(m_mass, ToBt(inertia));
        // Bullet's angular factor works on world axes, while the locks are about local ones. It
        // therefore serves only when all three are locked; partial locks rely on the zero moments
        // and ApplyLocks.
        const bool allRotationLocked = HasAll(m_constraints, RigidbodyConstraints::FreezeRotation);
        m_rb->setAngularFactor(allRotationLocked ? 0.0f : 1.0f);
        m_rb->setLinearFactor(
            btVector3(HasAll(m_constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                      HasAll(m_constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                      HasAll(m_constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
        // Wheels hold a body up by pushing it from code, not through Bullet contacts, so a body
        // with wheels is kept awake. forceActivationState is used because setActivationState
        // cannot leave DISABLE_DEACTIVATION.
        const bool noSleep = !m_sleepingAllowed || !m_wheels.empty();
        if (noSleep)
            m_rb->forceActivationState(DISABLE_DEACTIVATION);
        else if (m_rb->getActivationState() == DISABLE_DEACTIVATION)
            m_rb->forceActivationState(ACTIVE_TAG);
    }
    // Recomputes the world-space inverse inertia, which torque impulses applied before the next
    // step already use.
    m_rb->updateInertiaTensor();
}

void Rigidbody::ApplyLocks() {
    const glm::vec3 keep = LockedAxesMask(m_constraints);
    if (keep != glm::vec3(1.0f)) {
        const glm::quat q = ToGlm(m_rb->getWorldTransform().getRotation());
        // Locks are about the body's own axes, so the spin is turned into local space, masked and
        // turned back. With a yaw of 90° about Y, world spin (0, 0, -2) is local (2, 0, 0), which
        // FreezeRotationX removes.
        const glm::vec3 local = glm::inverse(q) * ToGlm(m_rb->getAngularVelocity());
        m_rb->setAngularVelocity(ToBt(q * (local * keep)));
    }
    if (HasAll(m_constraints, RigidbodyConstraints::FreezePositionX) ||
        HasAll(m_constraints, RigidbodyConstraints::FreezePositionY) ||
        HasAll(m_constraints, RigidbodyConstraints::FreezePositionZ))
        m_rb->setLinearVelocity(m_rb->getLinearVelocity() * m_rb->getLinearFactor());
}

void Rigidbody::SyncFromTransform(bool force) {
    const Transform& t = transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    // Exact comparison works because the stored pose was read from the Transform itself. Callers
    // pass force when the centre of mass may have changed under an unchanged Transform.
    if (!force && pos == m_writtenPosition && rot == m_writtenRotation)
        return;
    const btTransform frame = ToBt(pos + rot * m_centerOfMass, rot);
    m_rb->setWorldTransform(frame);
    m_rb->setInterpolationWorldTransform(frame);
    // Also refreshes the world inertia for the new rotation. For a kinematic body it copies the
    // interpolation pose from the current world transform, which is why that one is set first.
    m_rb->setCenterOfMassTransform(frame);
    m_writtenPosition = pos;
    m_writtenRotation = rot;
    if (!m_isKinematic)
        m_rb->activate(true);
    // Keeps the broadphase box at the new pose, so ray casts made before the next step find the
    // body there.
    if (m_inWorld && m_physics)
        m_physics->bulletWorld().updateSingleAabb(m_rb.get());
}

void Rigidbody::PreStep(float dt) {
    if (m_isKinematic) {
        // A kinematic body follows its transform; its velocity is what that move implies, so
        // that the bodies it pushes get the right contact speeds.
        const glm::vec3 before = ToGlm(m_rb->getCenterOfMassPosition());
        const btQuaternion rotBefore = m_rb->getWorldTransform().getRotation();
        const glm::vec3 lastPos = m_writtenPosition;
        const glm::quat lastRot = m_writtenRotation;
        SyncFromTransform(false);
        if (m_writtenPosition != lastPos || m_writtenRotation != lastRot) {
            const glm::vec3 after = ToGlm(m_rb->getCenterOfMassPosition());
            // A move of 0.1 m in a step of 0.02 s gives 5 m/s.
            m_rb->setLinearVelocity(ToBt((after - before) / dt));
            const btQuaternion dq = m_rb->getWorldTransform().getRotation() * rotBefore.inverse();
            btScalar angle = dq.getAngle();
            // Takes the shorter way round: a turn of 350° counts as -10°.
            if (angle > SIMD_PI)
                angle -= SIMD_2_PI;
            m_rb->setAngularVelocity(angle == 0 ? btVector3(0, 0, 0) : dq.getAxis() * (angle / dt));
        } else {
            // Without this a kinematic body that has stopped would go on pushing others at its
            // last speed.
            m_rb->setLinearVelocity(btVector3(0, 0, 0));
            m_rb->setAngularVelocity(btVector3(0, 0, 0));
        }
    } else {
        SyncFromTransform(false);
    }

    bool shapeChanged = false;
    const btTransform frameInverse = m_rb->getCenterOfMassTransform().inverse();
    // The index i is also the child index in m_compound, so m_colliders must keep the order in
    // which RebuildShape added the children.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider* c = m_colliders[i];
        if (!c->m_shapeDirty)
            continue;
        const Transform& ct = c->transform();
        c->Shape(ct.lossyScale());
        const btTransform world = ToBt(ct.TransformPoint(c->ShapeOffset()), ct.rotation());
        // False puts off the compound's AABB update, which is done once after the loop.
        m_compound->updateChildTransform(static_cast<int>(i), frameInverse * world, false);
        c->m_shapeDirty = false;
        shapeChanged = true;
    }
    if (shapeChanged) {
        m_compound->recalculateLocalAabb();
        if (!m_inertiaSet)
            m_massDirty = true;
        if (m_inWorld && m_physics)
            m_physics->bulletWorld().updateSingleAabb(m_rb.get());
    }
    if (m_massDirty)
        UpdateMassProperties();

    if (!m_isKinematic && m_pendingAngularAcceleration != glm::vec3(0.0f)) {
        m_rb->setAngularVelocity(m_rb->getAngularVelocity() + ToBt(m_pendingAngularAcceleration * dt));
        ApplyLocks();
        m_pendingAngularAcceleration = glm::vec3(0.0f);
    }

    // Taken last, so the snapshot includes the kinematic velocity and the pending spin applied
    // above.
    m_preStepVelocity = ToGlm(m_rb->getLinearVelocity());
    m_preStepAngularVelocity = ToGlm(m_rb->getAngularVelocity());
    m_preStepCenter = ToGlm(m_rb->getCenterOfMassPosition());
}

void Rigidbody::PostStep(float dt) {
    // A kinematic body takes its pose from the Transform, and a sleeping one has not moved, so
    // neither is written back.
    if (m_isKinematic || !m_rb->isActive())
        return;
    ApplyLocks();
    btVector3 w = m_rb->getAngularVelocity();
    const btScalar speed = w.length();
    // Scales the whole vector, which keeps the axis of spin: 14 rad/s under a limit of 7 is
    // halved.
    if (speed > m_maxAngularVelocity && speed > 0)
        w *= m_maxAngularVelocity / speed;
    // This form of drag never reverses the motion, however large drag times dt is: drag 5 at 0.02
    // s keeps 1 / 1.1, about 91%. Bullet's own damping is 0, so drag is not counted twice.
    w *= 1.0f / (1.0f + m_angularDrag * dt);
    m_rb->setAngularVelocity(w);
    m_rb->setLinearVelocity(m_rb->getLinearVelocity() * (1.0f / (1.0f + m_drag * dt)));

    const btTransform& frame = m_rb->getCenterOfMassTransform();
    const glm::quat rot = ToGlm(frame.getRotation());
    const glm::vec3 pos = ToGlm(frame.getOrigin()) - rot * m_centerOfMass;
    Transform& t = transform();
    t.SetPositionAndRotation(pos, rot);
    // Read back what the transform holds (a child's world pose goes through its parent), so
    // that only a real outside change looks like a move at the next step.
    m_writtenPosition = t.position();
    m_writtenRotation = t.rotation();
}

// Needs m_physics to be set. The body leaves the world while its shape changes, so that Bullet
// drops the old pairs and files it anew under its current group, mask and kind.
void Rigidbody::RebuildShape() {
    btDiscreteDynamicsWorld& world = m_physics->bulletWorld();
    if (m_inWorld) {
        world.removeRigidBody(m_rb.get());
        m_inWorld = false;
    }
    // Taking children from the end avoids reordering the rest. The compound does not own the child
    // shapes, so they are not freed.
    while (m_compound->getNumChildShapes() > 0)
        m_compound->removeChildShapeByIndex(m_compound->getNumChildShapes() - 1);

    // Must come before frameInverse is taken, since the children are placed relative to the centre
    // of mass.
    SyncFromTransform(true);
    const btTransform frameInverse = m_rb->getCenterOfMassTransform().inverse();
    std::vector<Collider*> kept;
    kept.reserve(m_colliders.size());
    for (Collider* c : m_colliders) {
        const Transform& ct = c->transform();
        btCollisionShape* shape = c->Shape(ct.lossyScale());
        c->m_shapeDirty = false;
        // A collider without a shape leaves the body's list, so list positions still match child
        // indices: if the second of three has none, the third becomes child 1.
        if (!shape) {
            c->m_childIndex = -1;
            continue;
        }
        c->m_childIndex = static_cast<int>(kept.size());
        kept.push_back(c);
        const btTransform world = ToBt(ct.TransformPoint(c->ShapeOffset()), ct.rotation());
        m_compound->addChildShape(frameInverse * world, shape);
        c->m_cachedLayer = c->layer();
    }
    m_colliders.swap(kept);
    m_rb->setCollisionShape(m_colliders.empty() ? EmptyShape()
                                                : static_cast<btCollisionShape*>(m_compound.get()));
    // Runs after setCollisionShape, which decides where the inertia comes from, and before
    // addRigidBody, which sorts bodies by their static flag.
    UpdateMassProperties();

    const int layer = gameObject().layer();
    // The body's own layer decides for the whole compound. Group and mask 0 keep a body without
    // colliders out of every pair.
    const LayerMask group = m_colliders.empty() ? 0u : LayerBit(layer);
    const LayerMask mask = m_colliders.empty() ? 0u : m_physics->collisionMask(layer);
    world.addRigidBody(m_rb.get(), static_cast<int>(group), static_cast<int>(mask));
    // addRigidBody gives world gravity to a body lacking BT_DISABLE_WORLD_GRAVITY, as a copied one
    // may, so it is zeroed again.
    if (!m_useGravity) {
        m_rb->setGravity(btVector3(0, 0, 0));
    }
    m_inWorld = true;
}

} // namespace engine
