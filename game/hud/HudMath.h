// Small helpers the race screens share.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace HudMath {

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// `value` moved by the fraction `rate` x `dt` (at most all) of the way to `target`.
inline float MoveTowards(float value, float target, float rate, float dt) {
    return value + Clamp01(rate * dt) * (target - value);
}

// Heading of a rotation about the vertical axis, degrees, clockwise seen from above (0 along +Z).
inline float YawDegrees(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A turn about the screen normal by `degrees` (counter-clockwise on screen, y up).
inline glm::quat ScreenTurn(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace HudMath
