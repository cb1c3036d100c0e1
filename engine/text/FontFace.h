// One loaded font file: the FreeType face that rasterises its glyphs and the HarfBuzz font that
// shapes text with it. Both read the same bytes, so HarfBuzz glyph ids are FreeType glyph indices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace engine {

// A glyph's coverage bitmap (one byte per pixel, rows top to bottom) and its placement.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0; // pixels from the pen position to the bitmap's left edge
    int top = 0;  // pixels from the baseline up to the bitmap's top row
    std::vector<uint8_t> pixels;
};

class FontFace {
public:
    // Reads and checks the file; nullptr and `error` set when it is missing, truncated or not a
    // font FreeType can draw from.
    static std::unique_ptr<FontFace> Open(FT_Library library, const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool HasCodePoint(char32_t cp) const;
    // The HarfBuzz font scaled to `pixelSize` (positions come out in 1/64 pixel).
    hb_font_t* ShapingFont(int pixelSize);
    // Ascender and descender (positive, below the baseline) at `pixelSize`, pixels.
    float Ascender(int pixelSize) const;
    float Descender(int pixelSize) const;
    // Rasterises one glyph at `pixelSize`; false when FreeType cannot draw it.
    bool Render(uint32_t glyphId, int pixelSize, GlyphBitmap& out);

    const std::string& path() const { return m_path; }

private:
    FontFace() = default;
    bool SetSize(int pixelSize);

    std::string m_path;
    std::vector<uint8_t> m_data; // FreeType and HarfBuzz read from it; lives as long as the face
    FT_Face m_face = nullptr;
    hb_font_t* m_hbFont = nullptr;
    int m_ftSize = 0;
    int m_hbSize = 0;
};

} // namespace engine
