// What Component::OnCollisionEnter receives: the other side of a contact that began in the
// last physics step. Delivered after the step (never from inside Bullet).
#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, metres (midway between the two surfaces)
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0.0f; // metres; negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    Collider* collider = nullptr;     // the other collider (never null)
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or null when it is static
    GameObject* gameObject = nullptr; // the other collider's object
    // Velocity of the other side minus this side at the first contact point, taken from the
    // velocities just before the step (the impact speed, before the solver stopped it), m/s.
    glm::vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, 4> contacts{}; // first `contactCount` are valid
    std::size_t contactCount = 0;
};

} // namespace engine
