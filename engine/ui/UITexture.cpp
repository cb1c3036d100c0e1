/*
 * Appends the texture as one quad over the widget's rectangle, or as a fan of triangles when a
 * circle radius is set, working from the layout pass's cached rectangle, so changed anchors show
 * only after SetCached has run again.
 */
#include "engine/ui/UITexture.h"

#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UITexture::Fill(UIDrawList& list) const {
    if (!texture)
        return;
    const UIRect r = cached().ownRect;
    const UIImageSource src{UIImageSource::Kind::Texture, nullptr, texture.get()};
    if (circleRadius > 0.0f) {
        if (r.empty())
            return;
        // Each corner clamped into the rectangle, with the texture coordinate of where it
        // lands: the fan then covers the disc and the rectangle's common part.
        const auto clamp = [&](glm::vec2 p) {
            return glm::vec2(std::clamp(p.x, r.xMin, r.xMax), std::clamp(p.y, r.yMin, r.yMax));
        };
        // Divides by the rectangle's size, hence the empty check above. With uvRect x 0.5 and
        // width 0.5, a point a quarter of the way across gets u = 0.5 + 0.5 * 0.25 = 0.625.
        const auto uv = [&](const glm::vec2& p) {
            return glm::vec2(uvRect.x + uvRect.z * (p.x - r.xMin) / r.width(),
                             uvRect.y + uvRect.w * (p.y - r.yMin) / r.height());
        };
        const glm::vec2 o = r.center() + circleCentre, c = clamp(o);
        const int n = std::max(circleSegments, 8);
        glm::vec2 prev = clamp(o + glm::vec2(circleRadius, 0.0f));
        for (int i = 1; i <= n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const glm::vec2 next = clamp(o + circleRadius * glm::vec2(std::cos(a), std::sin(a)));
            // The centre fills both the first and the last corner, which collapses the quad into
            // one triangle of the fan.
            const glm::vec2 p[4] = {c, prev, next, c};
            const glm::vec2 t[4] = {uv(c), uv(prev), uv(next), uv(c)};
            list.AddQuad(src, p, t, list.context().tint);
            prev = next;
        }
        return;
    }
    list.AddQuad(src, {r.xMin, r.yMin}, {r.xMax, r.yMax}, {uvRect.x, uvRect.y},
                 {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, list.context().tint);
}

} // namespace engine
