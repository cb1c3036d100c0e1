// A box shape. Size and centre are in the object's local space (metres, scaled by the
// object's scale) and may change every step: the new box is used from the next step on
// (cheap: no allocation, the body's inertia is recomputed unless set explicitly).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider();
    BoxCollider(const BoxCollider& other);
    ~BoxCollider() override;

    // Full edge lengths, metres (default 1, 1, 1). Components must be > 0.
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& size);
    // Centre of the box in the object's local space, metres (default 0).
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

protected:
    btCollisionShape* Shape(const glm::vec3& worldScale) override;
    glm::vec3 ShapeOffset() const override { return m_center; }

private:
    glm::vec3 m_size{1.0f};
    glm::vec3 m_center{0.0f};
    std::unique_ptr<btBoxShape> m_shape;
};

} // namespace engine
