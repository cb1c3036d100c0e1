// A line or block of text inside the widget's rectangle, drawn with engine/text (TextEngine).
// The text arrives in display order (Persian already shaped and reordered by the game); the
// label only places it.
//
// fontSize is the em size in virtual pixels (glyphs are rasterised at fontSize * root scale so
// they stay sharp). Lines are placed horizontally by `alignment` inside the rectangle and the
// block vertically by `verticalAlignment`. With `wrap`, lines break at the rectangle's width.
// `rightToLeft` marks text of a right-to-left language: its lines are right-aligned even when
// `alignment` is Left (Center and Right stay as they are).
#pragma once

#include <cstdint>
#include <string>

#include "engine/text/TextEngine.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UIVerticalAlign { Top, Middle, Bottom };

class UILabel : public ComponentT<UILabel, UIWidget> {
public:
    std::string text;
    std::string font = "Sans"; // a TextEngine font name ("Sans", "SansBold", "Persian", ...)
    float fontSize = 24.0f;    // virtual pixels
    TextAlign alignment = TextAlign::Left;
    UIVerticalAlign verticalAlignment = UIVerticalAlign::Middle;
    bool wrap = false;
    bool rightToLeft = false;
    float lineSpacing = 1.2f; // line advance in fontSize units

    // The alignment the lines are drawn with (rightToLeft applied).
    TextAlign effectiveAlignment() const;
    // Size of the laid-out text in virtual pixels (wrapping at the current width when `wrap`).
    glm::vec2 printedSize() const;

    void Fill(UIDrawList& list) const override;

private:
    // The last layout, kept while nothing that shapes it changed (shaping every frame would
    // cost more than the rest of the UI).
    struct Cache {
        bool valid = false;
        std::uint64_t version = 0;
        std::string text, font;
        float pixelSize = 0, wrapWidth = 0, lineSpacing = 0;
        TextAlign align = TextAlign::Left;
        TextBlock block;
    };
    const TextBlock& Laid(float pixelScale, float wrapWidthVirtual, int slot) const;
    mutable Cache m_cache[2]; // drawing (screen pixels) and printedSize (virtual pixels)
};

} // namespace engine
