// An axis-aligned rectangle of the UI in virtual pixels (y up: yMin is the bottom edge).
#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct UIRect {
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    glm::vec2 size() const { return {width(), height()}; }
    glm::vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    // Edges included, so that a point on a shared border belongs to both neighbours.
    bool Contains(const glm::vec2& p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    UIRect Intersect(const UIRect& o) const {
        return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
                std::min(yMax, o.yMax)};
    }
    bool operator==(const UIRect&) const = default;
};

} // namespace engine
