// Small helpers the race screens share.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// Moves the values apart, keeping their order, so that neighbours lie at least `gap` apart and
// all within [lo, hi] (when they fit: otherwise evenly from lo to hi), the group centred where
// the values were as far as the bounds allow. For tags on one line.
inline void SpreadApart(std::vector<float>& values, float gap, float lo, float hi) {
    const std::size_t n = values.size();
    if (n == 0)
        return;
    float before = 0.0f;
    for (float v : values)
        before += v / static_cast<float>(n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    if (n > 1 && gap * static_cast<float>(n - 1) > hi - lo)
        gap = (hi - lo) / static_cast<float>(n - 1);
    float prev = lo - gap;
    for (std::size_t i : order) {
        values[i] = std::max({values[i], prev + gap, lo});
        prev = values[i];
    }
    float next = hi + gap;
    for (std::size_t k = n; k-- > 0;) {
        float& v = values[order[k]];
        v = std::min(v, next - gap);
        next = v;
    }
    float after = 0.0f;
    for (float v : values)
        after += v / static_cast<float>(n);
    const float shift = std::clamp(before - after, lo - values[order.front()], hi - values[order.back()]);
    for (float& v : values)
        v += shift;
}

} // namespace HudMath
