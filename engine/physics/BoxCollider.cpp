/*
 * Keeps a box's size and centre and turns them into a Bullet shape on demand. The setters store a
 * changed value and mark the shape dirty. Shape() then applies the scale and rewrites the one
 * btBoxShape this object owns.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Assert.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

BoxCollider::BoxCollider() = default;

// m_shape is left null: the copy creates its own in its first Shape() call.
BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentT<BoxCollider, Collider>(other), m_size(other.m_size), m_center(other.m_center) {}

BoxCollider::~BoxCollider() = default;

void BoxCollider::SetSize(const glm::vec3& size) {
    MC_ASSERT(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "BoxCollider::SetSize: sizes must be above 0");
    if (size == m_size)
        return;
    m_size = size;
    MarkShapeDirty();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    if (center == m_center)
        return;
    m_center = center;
    MarkShapeDirty();
}

btCollisionShape* BoxCollider::Shape(const glm::vec3& worldScale) {
    if (!m_shape)
        m_shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // abs() handles mirrored scales; the floor keeps a zero axis from collapsing the box.
    const glm::vec3 half = glm::max(glm::abs(m_size * worldScale) * 0.5f, glm::vec3(1e-4f));
    // Bullet keeps a margin inside the box; keep it small against thin boxes so the outer
    // size stays what was asked for.
    const float margin = std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z}));
    m_shape->setMargin(margin);
    // Must follow setMargin, which itself adjusts these dimensions. Edge 1 at scale 1: half 0.5,
    // margin 0.04, stored 0.46.
    m_shape->setImplicitShapeDimensions(physics_detail::ToBt(half - glm::vec3(margin)));
    return m_shape.get();
}

} // namespace engine
