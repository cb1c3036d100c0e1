// Text layout and glyph rasterisation on FreeType + HarfBuzz.
//
// Text arrives in display order: Persian has already been turned into presentation forms in visual
// order (GUIManager::LangFix), so every run is shaped left-to-right. Glyphs missing from the requested
// font are taken from the other loaded fonts (Latin digits inside Persian text and the like). Glyph
// coverage goes into one growing single-channel atlas; quads carry pixel rectangles and atlas UVs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font = "Sans";
    float pixelSize = 24; // em size in pixels
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0;      // pixels, 0 = no wrapping
    float lineSpacing = 1.2f; // line advance = lineSpacing * pixelSize
};

// One glyph to draw: pixel rectangle relative to the block's top-left (y down) and its atlas UVs.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0; // pixels
    int lineCount = 0;
};

// Main thread only (the UI builds and draws on it).
class TextEngine {
public:
    static TextEngine& Get();

    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    bool LoadFont(const std::string& name, const std::string& path); // false and a log line on failure
    bool HasFont(const std::string& name) const;
    // "Sans" (Noto Sans), "Persian" (Noto Naskh Arabic), "SansBold", "PersianBold", from
    // $MOTOCIRCUIT_FONT_DIR or /usr/share/fonts/truetype/noto; names already loaded are kept.
    // Layout calls it itself when no font is loaded at all.
    void LoadDefaultFonts();

    // Text arrives in display order (Persian already shaped by GUIManager::LangFix into presentation forms);
    // shaping with HarfBuzz left-to-right, fallback from the named font to the others for missing glyphs.
    //
    // Geometry: "\n" starts a new line; with wrapWidth > 0 lines also break at spaces so that they fit
    // (a single word wider than that keeps a line of its own; text that is mostly Arabic script fills
    // its first line from the right end, where its reading starts). Every line is a box of
    // lineSpacing * pixelSize pixels with the first loaded font's ascent and descent centred in it
    // (whatever the named font, so that the baselines of every font and script agree), so
    // height = lineCount * lineSpacing * pixelSize. width = wrapWidth when wrapping (or the widest
    // line if wider), else the widest line; lines are aligned inside that width. An unknown font
    // name uses "Sans" (one warning per name). Glyphs are drawn at the size rounded to whole pixels.
    // Invalid UTF-8 shows as U+FFFD.
    TextBlock Layout(const std::string& utf8, const TextStyle& style);

    // Coverage atlas (one byte per pixel), square, grows by re-packing; version bumps whenever pixels change.
    // Rows top to bottom; v grows downwards. Growing keeps every glyph at its pixel position, so quads
    // laid out before the size changed have UVs that are too large: lay text out again when
    // atlasSize() changes. Should the atlas fill at its largest size (4096), it starts over
    // empty (logged) and every earlier layout must be redone.
    const std::vector<uint8_t>& atlasPixels() const;
    int atlasSize() const;
    uint64_t atlasVersion() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
