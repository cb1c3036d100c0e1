#include "engine/ui/UISprite.h"

#include <algorithm>
#include <cmath>

#include "engine/sprites/SpriteAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

const SpriteAtlas* UISprite::usedAtlas() const {
    if (atlas)
        return atlas.get();
    // Default() never throws: a broken content folder gives an empty atlas (logged there).
    static const std::shared_ptr<SpriteAtlas> fallback = SpriteAtlas::Default();
    return fallback.get();
}

namespace {

// Maps a point of the unit square (0..1 over the rectangle) to the rectangle and the frame.
struct Mapper {
    UIRect rect;
    glm::vec2 uv0, uv1; // frame UVs at the rectangle's bottom-left and top-right
    glm::vec2 Pos(const glm::vec2& n) const {
        return {rect.xMin + n.x * rect.width(), rect.yMin + n.y * rect.height()};
    }
    glm::vec2 Uv(const glm::vec2& n) const { return uv0 + n * (uv1 - uv0); }
};

void AddUnitQuad(UIDrawList& list, const UIImageSource& src, const Mapper& m, const glm::vec2 (&n)[4],
                 const glm::vec4& color) {
    const glm::vec2 p[4] = {m.Pos(n[0]), m.Pos(n[1]), m.Pos(n[2]), m.Pos(n[3])};
    const glm::vec2 uv[4] = {m.Uv(n[0]), m.Uv(n[1]), m.Uv(n[2]), m.Uv(n[3])};
    list.AddQuad(src, p, uv, color);
}

// Clockwise from the top, as four quadrant fans around the centre (in unit-square space, so
// the fill runs at an even pace along the rim of any rectangle).
void AddRadial(UIDrawList& list, const UIImageSource& src, const Mapper& m, float amount, bool invert,
               const glm::vec4& color) {
    const glm::vec2 c{0.5f, 0.5f};
    // Quadrant q (0 top-right, 1 bottom-right, 2 bottom-left, 3 top-left) starts on the
    // point `start` of the rim, passes the corner and ends at `end`.
    const glm::vec2 starts[4] = {{0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
    const glm::vec2 corners[4] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
    const glm::vec2 ends[4] = {{1.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}};
    for (int q = 0; q < 4; ++q) {
        const float f = std::clamp(amount * 4.0f - static_cast<float>(q), 0.0f, 1.0f);
        if (f <= 0.0f)
            break;
        // The rim point at fraction f of the quadrant: first half along start -> corner,
        // second half corner -> end.
        glm::vec2 tip, mid;
        if (f <= 0.5f) {
            tip = starts[q] + (corners[q] - starts[q]) * (f * 2.0f);
            mid = tip;
        } else {
            mid = corners[q];
            tip = corners[q] + (ends[q] - corners[q]) * ((f - 0.5f) * 2.0f);
        }
        glm::vec2 n[4] = {c, starts[q], mid, tip};
        if (invert)
            for (glm::vec2& v : n)
                v.x = 1.0f - v.x;
        AddUnitQuad(list, src, m, n, color);
    }
}

} // namespace

void UISprite::Fill(UIDrawList& list) const {
    const SpriteAtlas* a = usedAtlas();
    if (!a || spriteName.empty())
        return;
    const SpriteFrame* f = a->Find(spriteName);
    if (!f || a->width() <= 0 || a->height() <= 0)
        return;
    const float aw = static_cast<float>(a->width()), ah = static_cast<float>(a->height());
    // Atlas rows run top to bottom; texture coordinates have (0, 0) at the bottom-left.
    glm::vec2 uv0{f->x / aw, 1.0f - (f->y + f->h) / ah};
    glm::vec2 uv1{(f->x + f->w) / aw, 1.0f - f->y / ah};
    if (flip == UIFlip::Horizontal || flip == UIFlip::Both)
        std::swap(uv0.x, uv1.x);
    if (flip == UIFlip::Vertical || flip == UIFlip::Both)
        std::swap(uv0.y, uv1.y);
    const UIImageSource src{UIImageSource::Kind::SpriteAtlas, a, nullptr};
    const glm::vec4 tint = list.context().tint;
    const UIRect r = cached().ownRect;
    const Mapper m{r, uv0, uv1};

    if (type == UISpriteType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f)
            return;
        if (fillDirection == UIFillDirection::Radial360) {
            AddRadial(list, src, m, amount, invertFill, tint);
            return;
        }
        glm::vec2 n0{0.0f}, n1{1.0f};
        if (fillDirection == UIFillDirection::Horizontal)
            (invertFill ? n0.x : n1.x) = invertFill ? 1.0f - amount : amount;
        else
            (invertFill ? n0.y : n1.y) = invertFill ? 1.0f - amount : amount;
        list.AddQuad(src, m.Pos(n0), m.Pos(n1), m.Uv(n0), m.Uv(n1), tint);
        return;
    }
    if (type == UISpriteType::Sliced &&
        (f->borderLeft || f->borderRight || f->borderTop || f->borderBottom)) {
        float bl = f->borderLeft * borderScale, br = f->borderRight * borderScale;
        float bb = f->borderBottom * borderScale, bt = f->borderTop * borderScale;
        // Borders wider than the rectangle shrink in proportion.
        if (bl + br > r.width() && bl + br > 0) {
            const float k = r.width() / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > r.height() && bb + bt > 0) {
            const float k = r.height() / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {r.xMin, r.xMin + bl, r.xMax - br, r.xMax};
        const float ys[4] = {r.yMin, r.yMin + bb, r.yMax - bt, r.yMax};
        const float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
        const float us[4] = {uv0.x, uv0.x + du * (f->borderLeft / static_cast<float>(f->w)),
                             uv1.x - du * (f->borderRight / static_cast<float>(f->w)), uv1.x};
        const float vs[4] = {uv0.y, uv0.y + dv * (f->borderBottom / static_cast<float>(f->h)),
                             uv1.y - dv * (f->borderTop / static_cast<float>(f->h)), uv1.y};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                    list.AddQuad(src, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                                 {us[x + 1], vs[y + 1]}, tint);
        return;
    }
    list.AddQuad(src, {r.xMin, r.yMin}, {r.xMax, r.yMax}, uv0, uv1, tint);
}

} // namespace engine
