// How Rigidbody::AddForce / AddTorque interpret their vector.
#pragma once

#include <cstdint>

namespace engine {

enum class ForceMode {
    Force,          // N (or N·m): integrated over the next step with the body's mass (inertia)
    Acceleration,   // m/s² (or rad/s²): integrated over the next step, independent of the mass
    Impulse,        // N·s (or N·m·s): changes the velocity at once by impulse / mass
    VelocityChange, // m/s (or rad/s): changes the velocity at once, independent of the mass
};

// Degrees of freedom a Rigidbody may not use (bit flags, combine with |).
// Rotation locks are about the body's own (local) axes, so a body frozen about Z keeps its
// roll locked whatever its heading. Position locks are along the world axes.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// true when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

} // namespace engine
