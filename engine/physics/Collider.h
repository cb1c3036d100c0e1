// Base of the physics shapes on a GameObject (BoxCollider, MeshCollider).
//
// A collider belongs to the nearest Rigidbody on its object or one of its parents (its
// attachedRigidbody) and moves with it; without one it is static: it stays where its object
// is (moving the object moves the collider at the next step, like a teleport). A trigger
// (isTrigger) has no contact response: things pass through it, and it reports
// Component::OnTriggerEnter when another collider starts to overlap it.
//
// Layer and tag are the object's (GameObject::layer(), tag()); a collider on a child object
// of its body uses its own object's layer for ray casts, the body object's layer for contacts.
// Colliders register with their World's PhysicsWorld when they become live; changes to which
// body they belong to (new bodies, reparenting followed by SetEnabled) apply at the next step.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

namespace physics_detail {
struct Access;
}

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for a static collider. Valid once the
    // physics world has taken the collider in (after the next step or ray cast).
    Rigidbody* attachedRigidbody() const { return m_body; }

    int layer() const { return gameObject().layer(); }
    bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

protected:
    Collider() = default;
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // --- for the concrete shapes ---
    // The Bullet shape, built on first use; `worldScale` is the object's lossy scale.
    virtual btCollisionShape* Shape(const glm::vec3& worldScale) = 0;
    // Pose of the shape in the collider's object (before the object's scale), e.g. the centre.
    virtual glm::vec3 ShapeOffset() const { return glm::vec3(0.0f); }
    // Concave shapes cannot move with a dynamic body.
    virtual bool SupportsDynamicBody() const { return true; }
    // Size or centre changed: the physics world refreshes the shape at the next step.
    void MarkShapeDirty();
    // The shape object is about to be replaced: the physics world drops it now and takes
    // the new one in before its next query or step.
    void DetachShape();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    friend class Rigidbody;

    bool m_isTrigger = false;

    // --- runtime state owned by the physics world (never copied) ---
    PhysicsWorld* m_physics = nullptr;
    Rigidbody* m_body = nullptr;                 // attached body (solid: part of its compound shape)
    int m_childIndex = -1;                       // index in the body's compound shape, -1 if none
    std::unique_ptr<btCollisionObject> m_object; // own object: static colliders and triggers
    bool m_shapeDirty = true;
    int m_cachedLayer = -1;
    glm::vec3 m_cachedPosition{0.0f};
    glm::quat m_cachedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_cachedScale{1.0f};
};

} // namespace engine
