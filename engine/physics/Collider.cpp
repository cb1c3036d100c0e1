#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), m_isTrigger(other.m_isTrigger) {}

Collider::~Collider() {
    // OnDisable normally unregisters; this covers a collider freed without one.
    if (m_physics)
        m_physics->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == m_isTrigger)
        return;
    m_isTrigger = trigger;
    // A trigger lives as its own object; a solid collider may join its body's shape.
    if (m_physics)
        m_physics->MarkDirty();
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(world()))
        physics->Add(*this);
}

void Collider::OnDisable() {
    if (m_physics)
        m_physics->Remove(*this);
}

void Collider::MarkShapeDirty() {
    m_shapeDirty = true;
}

void Collider::DetachShape() {
    if (m_physics)
        m_physics->DetachShape(*this);
}

} // namespace engine
