/*
 * Wraps one font file for two libraries that share its bytes: HarfBuzz for shaping and FreeType
 * for drawing glyphs. Open loads the file into m_data and checks it in stages; on failure it fills
 * error and returns nullptr, and the destructor releases whatever was already created. The current
 * size is cached separately for each library, so SetSize, Render and ShapingFont change shared
 * state and need outside locking if threads share a font.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Big-endian read with no bounds check, so callers test the size first; bytes 01 0A give 1 * 256 +
// 10 = 266.
uint32_t ReadBE(const std::vector<uint8_t>& d, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v = (v << 8) | d[at + static_cast<std::size_t>(k)];
    return v;
}

// Whether every table the font's directory lists lies inside the file. FreeType opens a cut-off
// file as long as its directory is intact and only fails later, glyph by glyph.
bool TablesInsideFile(const std::vector<uint8_t>& d, std::string& error) {
    if (d.size() < 4)
        return true; // FreeType refuses it
    const uint32_t version = ReadBE(d, 0, 4);
    const bool sfnt = version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ ||
                      version == 0x74727565u /* true */ || version == 0x74746366u /* ttcf */;
    if (!sfnt)
        return true; // not an OpenType/TrueType file: FreeType judges it
    std::size_t dir = 0;
    if (version == 0x74746366u) { // a collection: check its first font
        if (d.size() < 16) {
            error = "the collection header is cut off";
            return false;
        }
        dir = ReadBE(d, 12, 4);
    }
    if (dir + 12 > d.size()) {
        error = "the table directory is cut off";
        return false;
    }
    const uint32_t tables = ReadBE(d, dir + 4, 2);
    if (dir + 12 + static_cast<std::size_t>(tables) * 16 > d.size()) {
        error = "the table directory is cut off";
        return false;
    }
    for (uint32_t t = 0; t < tables; ++t) {
        const std::size_t rec = dir + 12 + static_cast<std::size_t>(t) * 16;
        // Held in 64 bits so that the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would be
        // 0x10 in 32 bits and pass the test.
        const uint64_t offset = ReadBE(d, rec + 8, 4), length = ReadBE(d, rec + 12, 4);
        if (offset + length > d.size()) {
            const char tag[5] = {static_cast<char>(d[rec]), static_cast<char>(d[rec + 1]),
                                 static_cast<char>(d[rec + 2]), static_cast<char>(d[rec + 3]), 0};
            error = std::string("the file is truncated (table '") + tag + "' runs past its end)";
            return false;
        }
    }
    return true;
}

std::string FtErrorText(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? text : "FreeType error " + std::to_string(error);
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace());
    font->m_path = path;
    font->m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (font->m_data.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    if (!TablesInsideFile(font->m_data, error))
        return nullptr;
    // Neither FreeType here nor the HarfBuzz blob below copies the bytes, so m_data must not
    // change or be freed while the font lives.
    FT_Error ft = FT_New_Memory_Face(library, font->m_data.data(), static_cast<FT_Long>(font->m_data.size()),
                                     0, &font->m_face);
    if (ft) {
        font->m_face = nullptr;
        error = FtErrorText(ft);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(font->m_face) || font->m_face->num_glyphs <= 0 || !font->m_face->charmap) {
        error = "not a scalable font with a character map";
        return nullptr;
    }
    // A cut-off file often opens (the table directory is at the front) and fails only when the
    // outlines are read: draw a few glyphs now so that such a file is refused here, not mid-game.
    if (!font->SetSize(32)) {
        error = "cannot set a pixel size";
        return nullptr;
    }
    int drawn = 0;
    for (char32_t probe : {U'a', U'0', U'\u0627', U'\uFE8E', U'\u0645'}) {
        FT_UInt index = FT_Get_Char_Index(font->m_face, probe);
        if (!index)
            continue;
        ft = FT_Load_Glyph(font->m_face, index, FT_LOAD_DEFAULT);
        if (ft) {
            error = "glyph outlines do not read (" + FtErrorText(ft) + ")";
            return nullptr;
        }
        ++drawn;
    }
    // The last glyph is tried whatever the probes found, so a font with none of those characters
    // still has one outline read.
    ft = FT_Load_Glyph(font->m_face, static_cast<FT_UInt>(font->m_face->num_glyphs - 1), FT_LOAD_DEFAULT);
    if (ft) {
        error = "glyph outlines do not read (" + FtErrorText(ft) + ")";
        return nullptr;
    }
    if (drawn == 0 && font->m_face->num_glyphs < 2) {
        error = "the font has no drawable glyphs";
        return nullptr;
    }
    // Shaping uses HarfBuzz's own OpenType functions on the same bytes (unhinted advances, so
    // positions scale smoothly with the size); FreeType only draws.
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(font->m_data.data()),
                       static_cast<unsigned>(font->m_data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
    // so the local references can be dropped at once.
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    const unsigned glyphCount = hb_face_get_glyph_count(face);
    font->m_hbFont = hb_font_create(face);
    hb_face_destroy(face);
    if (glyphCount == 0) {
        error = "HarfBuzz cannot read the font";
        return nullptr;
    }
    return font;
}

// Members are destroyed after this body, so both libraries can still read m_data while closing.
// The FT_Library given to Open must still be open here.
FontFace::~FontFace() {
    if (m_hbFont)
        hb_font_destroy(m_hbFont);
    if (m_face)
        FT_Done_Face(m_face);
}

// Width 0 tells FreeType to use the height for both. m_ftSize changes only on success, so a
// refused size is not mistaken for the current one.
bool FontFace::SetSize(int pixelSize) {
    if (m_ftSize == pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)))
        return false;
    m_ftSize = pixelSize;
    return true;
}

bool FontFace::HasCodePoint(char32_t cp) const {
    return FT_Get_Char_Index(m_face, cp) != 0;
}

// The scale is in 1/64 pixel: at size 20 it is 1280, so an advance of 500 in a 1000 unit em comes
// out as 640, or 10 pixels. The font stays owned by this object, and a later call with another
// size rescales it.
hb_font_t* FontFace::ShapingFont(int pixelSize) {
    if (m_hbSize != pixelSize) {
        hb_font_set_scale(m_hbFont, pixelSize * 64, pixelSize * 64);
        hb_font_set_ppem(m_hbFont, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
        m_hbSize = pixelSize;
    }
    return m_hbFont;
}

float FontFace::Ascender(int pixelSize) const {
    return static_cast<float>(m_face->ascender) * static_cast<float>(pixelSize) /
           static_cast<float>(m_face->units_per_EM);
}

// FreeType gives a descender below the baseline as negative; the sign is flipped, so -200 of 1000
// units at size 20 returns 4.
float FontFace::Descender(int pixelSize) const {
    return -static_cast<float>(m_face->descender) * static_cast<float>(pixelSize) /
           static_cast<float>(m_face->units_per_EM);
}

bool FontFace::Render(uint32_t glyphId, int pixelSize, GlyphBitmap& out) {
    if (!SetSize(pixelSize))
        return false;
    if (FT_Load_Glyph(m_face, glyphId, FT_LOAD_DEFAULT | FT_LOAD_RENDER))
        return false;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit coverage can be copied as one byte per pixel. A glyph with no rows, such as a
    // space, passes and yields an empty bitmap.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
        return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        // FreeType may pad its rows, so they are stepped by pitch and packed to exactly width
        // bytes. The next load reuses the slot, which is why the pixels are copied out.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width),
                    src, static_cast<std::size_t>(out.width));
    }
    return true;
}

} // namespace engine
