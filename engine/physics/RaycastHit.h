// The nearest hit of a ray cast (PhysicsWorld::Raycast).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};          // world position of the hit, metres
    glm::vec3 normal{0.0f};         // unit surface normal at the hit, facing the ray's origin
    float distance = 0.0f;          // from the ray's origin to `point`, metres
    Collider* collider = nullptr;   // the collider hit (never null after a hit)
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, or null for a static collider
};

} // namespace engine
