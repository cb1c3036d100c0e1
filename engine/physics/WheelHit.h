// The ground contact of a wheel in the last physics step (WheelCollider::GetGroundHit).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct WheelHit {
    glm::vec3 point{0.0f};       // world contact point, metres
    glm::vec3 normal{0.0f};      // unit ground normal
    glm::vec3 forwardDir{0.0f};  // unit rolling direction on the ground plane (steer included)
    glm::vec3 sidewaysDir{0.0f}; // unit, to the right of forwardDir on the ground plane
    float force = 0.0f;          // suspension force (the wheel load), N, >= 0
    // Slips, pure numbers (see WheelCollider.h and docs/physics.md):
    //   forwardSlip  = (v_forward - omega·r) / max(|v_forward|, 1 m/s):
    //                  negative while the wheel spins faster than the ground (accelerating),
    //                  positive while it spins slower (braking), 1 for a locked wheel.
    //   sidewaysSlip = atan(v_sideways / max(|v_forward|, 1 m/s)), radians:
    //                  positive while the tyre slides to the right (sidewaysDir).
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr; // the ground collider hit
};

} // namespace engine
