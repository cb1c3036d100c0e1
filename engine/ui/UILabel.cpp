/*
 * Lays out a label's text and emits it as one textured quad per glyph. Fill and printedSize both
 * go through Laid, which reuses a cached layout until something that shapes it changes. Drawing
 * lays out in screen pixels and converts back to virtual units, while measuring uses a scale of 1.
 */
#include "engine/ui/UILabel.h"

#include <cmath>

#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

TextEngine& Engine() {
    TextEngine& e = TextEngine::Get();
    static bool loaded = false;
    // Runs on first use only, and loads nothing when "Sans" is already there.
    if (!loaded) {
        loaded = true;
        if (!e.HasFont("Sans"))
            e.LoadDefaultFonts();
    }
    return e;
}

} // namespace

TextAlign UILabel::effectiveAlignment() const {
    if (rightToLeft && alignment == TextAlign::Left)
        return TextAlign::Right;
    return alignment;
}

const TextBlock& UILabel::Laid(float pixelScale, float wrapWidthVirtual, int slot) const {
    TextEngine& engine = Engine();
    TextStyle style;
    // An unknown font falls back to "Sans". The cache compares the resolved name, so loading the
    // font later causes a new layout.
    style.font = engine.HasFont(font) ? font : std::string("Sans");
    style.pixelSize = fontSize * pixelScale;
    style.align = effectiveAlignment();
    style.wrapWidth = wrap ? wrapWidthVirtual * pixelScale : 0.0f;
    style.lineSpacing = lineSpacing;
    Cache& c = m_cache[slot];
    if (c.valid && c.version == engine.atlasVersion() && c.text == text && c.font == style.font &&
        c.pixelSize == style.pixelSize && c.align == style.align && c.wrapWidth == style.wrapWidth &&
        c.lineSpacing == style.lineSpacing)
        return c.block;
    c.block = text.empty() ? TextBlock{} : engine.Layout(text, style);
    // Read after Layout, so a version change caused by the layout itself does not make this entry
    // stale at once.
    c.version = engine.atlasVersion();
    c.text = text;
    c.font = style.font;
    c.pixelSize = style.pixelSize;
    c.align = style.align;
    c.wrapWidth = style.wrapWidth;
    c.lineSpacing = style.lineSpacing;
    c.valid = true;
    return c.block;
}

glm::vec2 UILabel::printedSize() const {
    const TextBlock& b = Laid(1.0f, width(), 1);
    return {b.width, b.height};
}

void UILabel::Fill(UIDrawList& list) const {
    if (text.empty())
        return;
    const UIRect r = cached().ownRect;
    const float s = list.context().scale;
    const TextBlock& b = Laid(s, r.width(), 0);
    const float bw = b.width / s, bh = b.height / s;
    float ox = r.xMin;
    switch (effectiveAlignment()) {
    case TextAlign::Center:
        ox = r.center().x - bw * 0.5f;
        break;
    case TextAlign::Right:
        ox = r.xMax - bw;
        break;
    case TextAlign::Left:
        break;
    }
    float oy = r.yMax; // top of the block
    if (verticalAlignment == UIVerticalAlign::Middle)
        oy = r.center().y + bh * 0.5f;
    else if (verticalAlignment == UIVerticalAlign::Bottom)
        oy = r.yMin + bh;
    // Snap the block's origin to whole screen pixels so glyphs are not resampled.
    ox = std::round(ox * s) / s;
    // At scale 1.5 an oy of 10.5 is 15.75 pixels, which rounds to 16 and becomes 10.667 virtual
    // units.
    oy = std::round(oy * s) / s;
    const UIImageSource src{UIImageSource::Kind::Glyphs, nullptr, nullptr};
    const glm::vec4 tint = list.context().tint;
    for (const GlyphQuad& q : b.quads) {
        // Glyph y runs down from the block's top while the UI's y runs up, so y1 gives the lower
        // corner and v is flipped to match.
        const glm::vec2 p0{ox + q.x0 / s, oy - q.y1 / s};
        const glm::vec2 p1{ox + q.x1 / s, oy - q.y0 / s};
        list.AddQuad(src, p0, p1, {q.u0, 1.0f - q.v1}, {q.u1, 1.0f - q.v0}, tint);
    }
}

} // namespace engine
