/*
 * Keeps the parent and child links of scene objects in step and converts between local and world
 * space. Only local values are stored, so moving a parent needs no update of its children; writes
 * of world values are turned into local ones at once. SetParent joins both halves and has the
 * World sync the subtree when reparenting changes the active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= m_children.size())
        throw std::out_of_range("Transform::GetChild: index " + std::to_string(index) + " of " +
                                std::to_string(m_children.size()) + " children of '" + m_owner->name() + "'");
    return *m_children[index];
}

std::size_t Transform::GetSiblingIndex() const {
    if (!m_parent)
        return 0;
    auto& siblings = m_parent->m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Consumes one name per round: for "a/b" the first round matches "a" and leaves "b", the second
// matches "b" and leaves nothing. Among children of equal name the first wins, even if the rest of
// the path then fails. An empty path gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->m_children)
            if (c->m_owner->name() == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other)
            return true;
    return false;
}

void Transform::Detach() {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    // IsChildOf is also true for the transform itself, so this refuses self-parenting too, before
    // anything has changed.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("Transform::SetParent: '" + parent->m_owner->name() + "' lies below '" +
                                    m_owner->name() + "'; a transform cannot become its own ancestor");
    // World values depend on the old parent, so they must be read before Detach.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    GameObject& go = *m_owner;
    World& world = go.world();
    const bool wasActive = go.activeInHierarchy();
    Detach();
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(this);
        if (&parent->m_owner->scene() != &go.scene())
            world.SetSubtreeScene(go, parent->m_owner->scene());
    }
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        // Divides the parent's scale out per axis: world scale 2 under a parent of scale 4 gives
        // local 0.5. Where the parent's scale is 0, the world value is stored as it is, avoiding a
        // division by zero.
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Comes last so that OnEnable and OnDisable see the final parent, scene and local values.
    if (go.activeInHierarchy() != wasActive)
        world.SyncSubtree(go);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: a point is scaled, rotated, then moved, and the parent's matrix follows.
    // Local x 1 under an unrotated parent at x 5 with scale 2 ends at 5 + 2 * 1 = 7.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
    return m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

glm::vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // Solves parent * local = world for local; the order matters because quaternion products do
    // not commute.
    m_localRotation =
        glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A target at almost the same spot gives no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // The replacement must not be parallel to dir either: for dir (0, 1, 0) it is +Z, for dir (1,
    // 0, 0) it is +Y.
    if (glm::length(glm::cross(dir, up)) < 1e-6f) // looking straight along up: any sideways up will do
        up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, up));
}

} // namespace engine
