// Position, rotation and scale of a scene object relative to its parent, and the
// parent/child hierarchy. Every GameObject owns exactly one Transform.
//
// Axes: left-handed, +X right, +Y up, +Z forward (units: metres). A positive rotation
// about +Y turns +Z towards +X (a right turn seen from above). Angles given to glm are
// in radians. World values are computed on demand from the parent chain.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // --- hierarchy ---
    Transform* parent() const { return m_parent; }
    Transform& root();
    std::size_t childCount() const { return m_children.size(); }
    Transform& GetChild(std::size_t index) const;
    // Position among the parent's children (or among nothing: 0 for a root).
    std::size_t GetSiblingIndex() const;
    // A direct child by name, or a path of names "a/b/c" below this transform; nullptr if absent.
    Transform* Find(std::string_view path) const;
    // true when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    // Moves under `parent` (nullptr: becomes a root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local values are kept.
    // A child joins its parent's scene. Making a transform its own ancestor is refused
    // (std::invalid_argument). Active state changes run OnEnable/OnDisable.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // --- local values (relative to the parent) ---
    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p) { m_localPosition = p; }
    void SetLocalRotation(const glm::quat& q) { m_localRotation = glm::normalize(q); }
    void SetLocalScale(const glm::vec3& s) { m_localScale = s; }

    // --- world values ---
    glm::vec3 position() const;
    glm::quat rotation() const;
    // World scale as the product of the local scales; exact unless a rotated parent has
    // a non-uniform scale (which skews and cannot be expressed as a scale).
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Local point -> world point (position, rotation and scale applied).
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    // Local direction -> world direction (rotation only; length kept).
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;

    // World axes of this transform (unit length).
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns so that forward points at worldTarget, with up as close to worldUp as possible.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    void Detach(); // unlink from the parent without any bookkeeping

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
};

} // namespace engine
