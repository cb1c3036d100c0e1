/*
 * Turns UTF-8 text into positioned quads over a single-channel glyph atlas. Layout decodes the
 * string and picks a primary font. LayoutOnce then splits the text at newlines, shapes the
 * paragraphs with HarfBuzz, breaks them into lines and places the glyphs, while Glyph rasterises
 * missing ones into the atlas on demand. Fonts, glyph cache, packer and atlas live in one shared
 * Impl, so laying out text can change the atlas and its version. When the atlas is full at its
 * largest size it is wiped and the layout runs a second time, because positions collected before
 * the wipe no longer hold.
 */
#include "engine/text/TextEngine.h"

#include "engine/core/Log.h"
#include "engine/sprites/ShelfPacker.h"
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

constexpr int InitialAtlasSize = 512;
// The atlas side doubles from 512 through 1024 and 2048 to exactly 4096, which at one byte per
// pixel is 16 MiB.
constexpr int MaxAtlasSize = 4096;
// Given to the packer and also used in the oversize test in Glyph; the two must agree, or a glyph
// could pass the test and still not fit an empty atlas.
constexpr int GlyphPadding = 1;
constexpr const char* NotoDir = "/usr/share/fonts/truetype/noto/";

// UTF-8 to code points; every byte that does not start a well-formed sequence becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the string
    // does not reallocate.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int len = 0;
        // min is the smallest value that needs this sequence length; anything below it is an
        // overlong encoding.
        char32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        }
        // len stays 0 for a stray continuation byte or a lead of 0xF8 and above. The length test
        // comes before the loop so that a sequence cut off at the end of the text is not read past
        // it.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            ok = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms, values above U+10FFFF and UTF-16 surrogates. C0 80 would decode
        // to 0, below min 0x80, so its two bytes become two U+FFFD.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        } else {
            out.push_back(U'\uFFFD');
            // Skips one byte and not the whole sequence, so a valid character right after a broken
            // lead byte is still decoded.
            ++i;
        }
    }
    return out;
}

// Tests by Unicode block, presentation forms included. LayoutOnce weighs this count against the
// Latin one to choose the end from which lines are filled.
bool IsArabicScript(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Spaces, ASCII digits and ASCII punctuation count for neither side of that comparison.
bool IsLatinLetter(char32_t cp) {
    return (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') || (cp >= 0x00C0 && cp <= 0x024F);
}

// Code points that take the font of the text around them instead of choosing one themselves.
bool FollowsNeighbours(char32_t cp) {
    // U+200C and U+200D occur inside words; if they chose a font themselves, one missing from the
    // word's font could split the word into separately shaped runs.
    if (cp == U' ' || cp == U'\t' || cp == 0x00A0 || cp == 0x200C || cp == 0x200D || cp == 0xFEFF)
        return true;
    // A combining mark has to be shaped in the same run as its base letter for HarfBuzz to place
    // it on that letter.
    const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Shaping result for one glyph. Font indices stay valid because fonts are appended or replaced in
// place, not removed.
struct ShapedGlyph {
    int font;       // index into the engine's font list
    uint32_t glyph; // glyph id in that font
    float advance;  // pixels
    // Vertical offsets count upwards, so LayoutOnce subtracts yOffset from a baseline measured
    // downwards.
    float xOffset, yOffset;
    bool space;
};

// The range is half open. BreakLines fills it relative to its paragraph, and LayoutOnce then
// shifts it to the block's common glyph list.
struct Line {
    std::size_t begin, end; // glyph range
    float width;
};

} // namespace

struct TextEngine::Impl {
    struct NamedFont {
        std::string name;
        std::unique_ptr<FontFace> face;
        // Goes into the top 16 bits of the glyph cache key in place of the list index, which stays
        // the same when a font is replaced.
        uint32_t id; // never reused, so glyph cache keys of a replaced font cannot match the new one
    };
    struct CachedGlyph {
        int x, y, w, h; // in the atlas
        int left, top;  // placement relative to the pen and baseline
    };

    FT_Library library = nullptr;
    std::vector<NamedFont> fonts; // load order is the fallback order
    uint32_t nextFontId = 1;
    // Names already reported by PrimaryFont, so that text laid out again and again does not repeat
    // the warning.
    std::set<std::string> warnedMissing;

    std::unordered_map<uint64_t, CachedGlyph> glyphs;
    std::vector<uint8_t> atlas;
    int atlasSize = InitialAtlasSize;
    // Rises whenever the atlas pixels or size change: a glyph is added, the atlas grows, or it is
    // wiped. Comparing it with a remembered value shows whether a copy of the atlas is out of
    // date.
    uint64_t version = 0;
    // Must cover the same area as the atlas; GrowAtlas and ResetAtlas change both together.
    ShelfPacker packer{InitialAtlasSize, InitialAtlasSize, GlyphPadding};
    // Set by Glyph when it wipes the atlas, and read by LayoutOnce and Layout, which give up the
    // current pass and start another.
    bool resetDuringLayout = false;
    hb_buffer_t* buffer = nullptr;

    Impl() {
        if (FT_Init_FreeType(&library)) {
            // A null library makes LoadFont refuse, so the font list stays empty and Layout
            // returns empty blocks.
            library = nullptr;
            Log::Error("TextEngine: FreeType does not start; no text will be drawn");
        }
        atlas.assign(static_cast<std::size_t>(atlasSize) * static_cast<std::size_t>(atlasSize), 0);
        buffer = hb_buffer_create();
    }
    ~Impl() {
        hb_buffer_destroy(buffer);
        // Members are destroyed after this body has run, so without the explicit clear the faces
        // would outlive the library they were made from.
        fonts.clear(); // faces before the library
        if (library)
            FT_Done_FreeType(library);
    }

    int FindFont(const std::string& name) const {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // Index of the named font, else of "Sans", else of the first one loaded; -1 when there are no
    // fonts at all.
    int PrimaryFont(const std::string& name) {
        int index = FindFont(name);
        if (index >= 0)
            return index;
        const int fallback = FindFont("Sans") >= 0 ? FindFont("Sans") : (fonts.empty() ? -1 : 0);
        if (warnedMissing.insert(name).second)
            Log::Warning(
                "TextEngine: no font '" + name + "' is loaded; using '" +
                (fallback >= 0 ? fonts[static_cast<std::size_t>(fallback)].name : std::string("none")) + "'");
        return fallback;
    }

    static bool Bold(const std::string& name) {
        return name.size() >= 4 && name.compare(name.size() - 4, 4, "Bold") == 0;
    }

    // The font for `cp`: the primary when it has the glyph, else the first other font of the same
    // weight (a name ending in "Bold" or not) that has it, else the first other font that has it,
    // else the primary (which draws its missing-glyph box). A bold Persian label then draws its
    // Latin letters bold too.
    int FontFor(char32_t cp, int primary) const {
        if (fonts[static_cast<std::size_t>(primary)].face->HasCodePoint(cp))
            return primary;
        // With the default fonts, a letter missing from "PersianBold" is looked for in "SansBold"
        // first, as pass 0 skips the regular faces. Pass 1 drops the weight condition.
        const bool bold = Bold(fonts[static_cast<std::size_t>(primary)].name);
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < fonts.size(); ++i)
                if (static_cast<int>(i) != primary && (pass == 1 || Bold(fonts[i].name) == bold) &&
                    fonts[i].face->HasCodePoint(cp))
                    return static_cast<int>(i);
        return primary;
    }

    // Forgets every cached glyph and blanks the atlas. Pointers returned by Glyph and quads made
    // earlier refer to positions that are now free for other glyphs.
    void ResetAtlas(int size) {
        glyphs.clear();
        atlasSize = size;
        atlas.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        packer = ShelfPacker(size, size, GlyphPadding);
        ++version;
    }

    void GrowAtlas() {
        const int newSize = atlasSize * 2;
        std::vector<uint8_t> grown(static_cast<std::size_t>(newSize) * static_cast<std::size_t>(newSize), 0);
        // Rows are copied one by one because the row length changes: going from 512 to 1024, pixel
        // (10, 3) moves from byte 1546 to byte 3082. Its x and y stay the same, so the cached
        // glyph rectangles remain valid.
        for (int row = 0; row < atlasSize; ++row)
            std::memcpy(grown.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(newSize),
                        atlas.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(atlasSize),
                        static_cast<std::size_t>(atlasSize));
        atlas.swap(grown);
        atlasSize = newSize;
        packer.Grow(newSize, newSize);
        ++version;
    }

    // Returns the cached glyph, rasterising and packing it on first use, or nullptr when it cannot
    // fit an atlas of the largest size. The pointer survives later insertions, since unordered_map
    // does not move its elements, but not ResetAtlas.
    const CachedGlyph* Glyph(int font, int size, uint32_t glyph) {
        // Font id in bits 48 and up, pixel size in bits 32 to 47, glyph id below: id 1, size 16,
        // glyph 36 gives 0x0001001000000024. LayoutOnce limits the size to 2048, so the mask loses
        // nothing.
        const uint64_t key = (static_cast<uint64_t>(fonts[static_cast<std::size_t>(font)].id) << 48) ^
                             (static_cast<uint64_t>(size & 0xFFFF) << 32) ^ glyph;
        auto it = glyphs.find(key);
        if (it != glyphs.end())
            return &it->second;
        GlyphBitmap bitmap;
        // A glyph that cannot be drawn is cached as an empty entry, so it is not rendered again
        // for each use. Glyphs without pixels, such as a space, are stored the same way and take
        // no atlas room.
        if (!fonts[static_cast<std::size_t>(font)].face->Render(glyph, size, bitmap))
            bitmap = GlyphBitmap{};
        CachedGlyph entry{0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
        if (bitmap.width > 0 && bitmap.height > 0) {
            // The largest side that fits is 4094 pixels, 4096 less the padding on both sides.
            // Testing before packing keeps a hopeless glyph from growing the atlas and then wiping
            // it.
            if (bitmap.width + 2 * GlyphPadding > MaxAtlasSize ||
                bitmap.height + 2 * GlyphPadding > MaxAtlasSize)
                return nullptr;
            std::optional<ShelfPacker::Position> pos = packer.Insert(bitmap.width, bitmap.height);
            while (!pos && atlasSize < MaxAtlasSize) {
                GrowAtlas();
                pos = packer.Insert(bitmap.width, bitmap.height);
            }
            if (!pos) {
                // The atlas is at its largest size and still has no room. Wiping it drops glyphs
                // used earlier in the same layout, hence the flag. The current glyph is then
                // packed into the empty atlas and is already cached for the second pass.
                Log::Warning("TextEngine: the glyph atlas is full; it starts over");
                ResetAtlas(atlasSize);
                resetDuringLayout = true;
                pos = packer.Insert(bitmap.width, bitmap.height);
                if (!pos)
                    return nullptr;
            }
            entry.x = pos->x;
            entry.y = pos->y;
            // The bitmap's rows are tightly packed while the atlas has its own row length, so each
            // row is copied separately.
            for (int row = 0; row < bitmap.height; ++row)
                std::memcpy(atlas.data() +
                                static_cast<std::size_t>(entry.y + row) *
                                    static_cast<std::size_t>(atlasSize) +
                                static_cast<std::size_t>(entry.x),
                            bitmap.pixels.data() +
                                static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                            static_cast<std::size_t>(bitmap.width));
            ++version;
        }
        return &glyphs.emplace(key, entry).first->second;
    }

    // Shapes one paragraph (no line breaks) into glyphs in display order, left to right.
    void ShapeParagraph(const std::u32string& text, int primary, int size, std::vector<ShapedGlyph>& out) {
        std::size_t i = 0;
        const std::size_t n = text.size();
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        while (i < n) {
            // A run: one font and one script; neutral code points join the run they sit in.
            int runFont = -1;
            // Stays COMMON until a character with a script of its own appears, so leading spaces,
            // digits and punctuation can join the script that follows them.
            hb_script_t runScript = HB_SCRIPT_COMMON;
            std::size_t j = i;
            for (; j < n; ++j) {
                const char32_t cp = text[j];
                const bool neutral = FollowsNeighbours(cp);
                hb_script_t script = hb_unicode_script(unicode, cp);
                // Marks with the inherited script take that of their base and must not end the
                // run.
                if (script == HB_SCRIPT_INHERITED)
                    script = HB_SCRIPT_COMMON;
                // The first code point of a run cannot break out of the loop, since runFont and
                // runScript are still unset. Every run therefore holds at least one code point and
                // the outer loop moves on.
                if (!neutral) {
                    const int font = FontFor(cp, primary);
                    if (runFont < 0)
                        runFont = font;
                    else if (font != runFont)
                        break;
                }
                if (script != HB_SCRIPT_COMMON) {
                    if (runScript == HB_SCRIPT_COMMON)
                        runScript = script;
                    else if (script != runScript)
                        break;
                }
            }
            if (runFont < 0)
                runFont = primary; // a run of spaces and marks only
            FontFace& face = *fonts[static_cast<std::size_t>(runFont)].face;
            hb_buffer_clear_contents(buffer);
            // Passes the whole paragraph with the run as a range inside it. HarfBuzz then sees the
            // neighbouring text as context, and cluster values are indices into the paragraph,
            // which the space test below relies on.
            hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                                     static_cast<int>(n), static_cast<unsigned>(i), static_cast<int>(j - i));
            // Fills in the script from the run's characters and a default language; the direction
            // it picks is replaced next.
            hb_buffer_guess_segment_properties(buffer);
            // The text is already in display order: shape left to right whatever the script.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            // "fa" selects Persian letter forms where the font distinguishes them by language.
            if (runScript == HB_SCRIPT_ARABIC)
                hb_buffer_set_language(buffer, hb_language_from_string("fa", -1));
            hb_shape(face.ShapingFont(size), buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                // Finds the character a glyph came from. A space or tab marks a place where a line
                // may break, while a no-break space does not set the flag and so holds its words
                // together.
                const char32_t source = info[g].cluster < n ? text[info[g].cluster] : U'\0';
                // HarfBuzz positions are in 1/64 pixel: an advance of 480 becomes 7.5 pixels.
                out.push_back({runFont, info[g].codepoint, static_cast<float>(pos[g].x_advance) / 64.0f,
                               static_cast<float>(pos[g].x_offset) / 64.0f,
                               static_cast<float>(pos[g].y_offset) / 64.0f,
                               source == U' ' || source == U'\t'});
            }
            i = j;
        }
    }

    static float Width(const std::vector<ShapedGlyph>& glyphs, std::size_t begin, std::size_t end) {
        float w = 0;
        for (std::size_t g = begin; g < end; ++g)
            w += glyphs[g].advance;
        return w;
    }

    // Breaks one paragraph into lines at spaces so that each fits `wrap` pixels (a single word
    // wider than that gets a line of its own). Right-to-left text in display order fills its
    // first line from the right end, where its reading starts.
    static void BreakLines(const std::vector<ShapedGlyph>& glyphs, float wrap, bool rightToLeft,
                           std::vector<Line>& lines) {
        struct Word {
            std::size_t begin, end;
        };
        // Words are the stretches of glyphs between spaces, in display order.
        std::vector<Word> words;
        for (std::size_t g = 0; g < glyphs.size();) {
            if (glyphs[g].space) {
                ++g;
                continue;
            }
            std::size_t e = g;
            while (e < glyphs.size() && !glyphs[e].space)
                ++e;
            words.push_back({g, e});
            g = e;
        }
        // Without a wrap width, or with nothing but spaces, the paragraph is one line. An empty
        // paragraph gives an empty line, which keeps blank lines in the block's height.
        if (wrap <= 0 || words.empty()) {
            lines.push_back({0, glyphs.size(), Width(glyphs, 0, glyphs.size())});
            return;
        }
        // With three words A B C of 40 pixels, spaces of 10 and a wrap of 100, A B takes 90 and
        // adding C makes 140. The lines are A B, then C; spaces at the break belong to neither
        // line.
        if (!rightToLeft) {
            std::size_t lineBegin = words[0].begin, lineEnd = words[0].end;
            for (std::size_t w = 1; w < words.size(); ++w) {
                // The test starts with the second word, so a line holds at least one word even
                // when that word alone exceeds the wrap width.
                if (Width(glyphs, lineBegin, words[w].end) > wrap) {
                    lines.push_back({lineBegin, lineEnd, Width(glyphs, lineBegin, lineEnd)});
                    lineBegin = words[w].begin;
                }
                lineEnd = words[w].end;
            }
            lines.push_back({lineBegin, lineEnd, Width(glyphs, lineBegin, lineEnd)});
        } else {
            // Same widths, right to left: the line starts from C and takes in B for 90 pixels,
            // while A would make 140. The first line is B C and the second is A.
            std::size_t lineBegin = words.back().begin, lineEnd = words.back().end;
            // The condition decrements before the body runs, so the loop visits the next-to-last
            // word first and stops after word 0.
            for (std::size_t w = words.size() - 1; w-- > 0;) {
                if (Width(glyphs, words[w].begin, lineEnd) > wrap) {
                    lines.push_back({lineBegin, lineEnd, Width(glyphs, lineBegin, lineEnd)});
                    lineEnd = words[w].end;
                }
                lineBegin = words[w].begin;
            }
            lines.push_back({lineBegin, lineEnd, Width(glyphs, lineBegin, lineEnd)});
        }
    }

    // One layout pass; primary must be a valid font index. Returns an empty block when the atlas
    // was wiped on the way, with resetDuringLayout left set for Layout to see.
    TextBlock LayoutOnce(const std::u32string& text, const TextStyle& style, int primary) {
        // Glyphs are rasterised at whole pixel sizes, while line spacing uses the unrounded size:
        // 13.6 draws 14-pixel glyphs on lines spaced by 13.6 times lineSpacing.
        const int size = std::clamp(static_cast<int>(std::lround(style.pixelSize)), 1, 2048);
        TextBlock block;
        if (text.empty())
            return block;

        // Paragraphs at line breaks; all glyphs of the block in one list, lines as ranges of it.
        std::vector<ShapedGlyph> glyphs;
        std::vector<Line> lines;
        std::size_t start = 0;
        // The comparison includes the end of the text, so a trailing newline adds an empty last
        // line: "a\n" has two lines.
        while (start <= text.size()) {
            std::size_t stop = text.find(U'\n', start);
            if (stop == std::u32string::npos)
                stop = text.size();
            std::u32string paragraph;
            int arabic = 0, latin = 0;
            for (std::size_t k = start; k < stop; ++k) {
                const char32_t cp = text[k];
                // Dropping carriage returns makes CR LF line ends behave like plain LF.
                if (cp == U'\r')
                    continue;
                arabic += IsArabicScript(cp);
                latin += IsLatinLetter(cp);
                paragraph.push_back(cp);
            }
            std::vector<ShapedGlyph> shaped;
            ShapeParagraph(paragraph, primary, size, shaped);
            std::vector<Line> paragraphLines;
            // The direction is decided per paragraph by the majority of letters; a tie, such as
            // digits only, is filled from the left.
            BreakLines(shaped, style.wrapWidth, arabic > latin, paragraphLines);
            const std::size_t offset = glyphs.size();
            glyphs.insert(glyphs.end(), shaped.begin(), shaped.end());
            for (Line line : paragraphLines) {
                line.begin += offset;
                line.end += offset;
                lines.push_back(line);
            }
            start = stop + 1;
        }

        float widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        // With a wrap width the block is at least that wide, so centred and right-aligned lines
        // sit within the wrap area. With a wrap of 200, a centred 100-pixel line starts at 50. An
        // overlong word can still make the block wider.
        block.width = style.wrapWidth > 0 ? std::max(style.wrapWidth, widest) : widest;
        const float lineAdvance = style.pixelSize * style.lineSpacing;
        block.lineCount = static_cast<int>(lines.size());
        block.height = lineAdvance * static_cast<float>(lines.size());

        // One line box for every font: the first loaded font's ascent and descent (the Latin
        // base font) place the baseline. With the named font's own metrics, a Persian label
        // (Noto Naskh's deep descender) set its digits and Latin words about an eighth of the
        // size higher than the same words in a Latin label beside it.
        FontFace& metrics = *fonts.front().face;
        const float ascender = metrics.Ascender(size), descender = metrics.Descender(size);
        const float inv = 1.0f / static_cast<float>(atlasSize);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            // Centres ascent plus descent within the line's height. With an advance of 24,
            // ascender 16 and descender 4, the baselines fall at 18, 42 and so on.
            const float baseline = lineAdvance * static_cast<float>(l) +
                                   (lineAdvance - (ascender + descender)) * 0.5f + ascender;
            float pen = 0;
            if (style.align == TextAlign::Center)
                pen = (block.width - line.width) * 0.5f;
            else if (style.align == TextAlign::Right)
                pen = block.width - line.width;
            for (std::size_t g = line.begin; g < line.end; ++g) {
                const ShapedGlyph& sg = glyphs[g];
                const CachedGlyph* cached = Glyph(sg.font, size, sg.glyph);
                // Quads collected so far point at wiped atlas positions, so the whole pass is
                // dropped.
                if (resetDuringLayout)
                    return {};
                // Glyphs without pixels and those too large for the atlas get no quad but still
                // move the pen.
                if (cached && cached->w > 0 && cached->h > 0) {
                    GlyphQuad q;
                    // Rounding puts quads on whole pixels, while the pen keeps its fraction so
                    // that errors do not add up: advances of 7.4 place glyphs at 0, 7 and 15.
                    q.x0 = std::round(pen + sg.xOffset) + static_cast<float>(cached->left);
                    q.y0 = std::round(baseline - sg.yOffset) - static_cast<float>(cached->top);
                    q.x1 = q.x0 + static_cast<float>(cached->w);
                    q.y1 = q.y0 + static_cast<float>(cached->h);
                    q.u0 = static_cast<float>(cached->x) * inv;
                    q.v0 = static_cast<float>(cached->y) * inv;
                    q.u1 = static_cast<float>(cached->x + cached->w) * inv;
                    q.v1 = static_cast<float>(cached->y + cached->h) * inv;
                    block.quads.push_back(q);
                }
                pen += sg.advance;
            }
        }
        return block;
    }
};

// The shared engine is built on the first call and lives until the program exits.
TextEngine& TextEngine::Get() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : m_impl(std::make_unique<Impl>()) {}
// Defined after Impl, because deleting it needs the complete type.
TextEngine::~TextEngine() = default;

// Loads a font under a name, replacing one already there. The new face is opened before the list
// is touched, so a failed load leaves the earlier font in use.
bool TextEngine::LoadFont(const std::string& name, const std::string& path) {
    if (!m_impl->library) {
        Log::Error("TextEngine: cannot load font '" + name + "': FreeType is not running");
        return false;
    }
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Open(m_impl->library, path, error);
    if (!face) {
        Log::Error("TextEngine: cannot load font '" + name + "' from " + path + ": " + error);
        return false;
    }
    const int existing = m_impl->FindFont(name);
    if (existing >= 0) {
        auto& slot = m_impl->fonts[static_cast<std::size_t>(existing)];
        // Replacing in place keeps the font's rank in the fallback order. The fresh id makes
        // cached glyphs of the old face miss; their pixels stay in the atlas until it is wiped.
        slot.face = std::move(face);
        slot.id = m_impl->nextFontId++;
    } else {
        m_impl->fonts.push_back({name, std::move(face), m_impl->nextFontId++});
    }
    m_impl->warnedMissing.erase(name);
    return true;
}

bool TextEngine::HasFont(const std::string& name) const {
    return m_impl->FindFont(name) >= 0;
}

void TextEngine::LoadDefaultFonts() {
    // The font folder is a setting (a device or package may keep its fonts elsewhere).
    const char* env = std::getenv("MOTOCIRCUIT_FONT_DIR");
    // An empty variable counts as unset.
    std::string dir = env && *env ? std::string(env) : std::string(NotoDir);
    if (!dir.empty() && dir.back() != '/')
        dir.push_back('/');
    // "Sans" comes first because the first font in the list supplies the line metrics and is tried
    // first as a fallback.
    const std::pair<const char*, const char*> defaults[] = {
        {"Sans", "NotoSans-Regular.ttf"},
        {"SansBold", "NotoSans-Bold.ttf"},
        {"Persian", "NotoNaskhArabic-Regular.ttf"},
        {"PersianBold", "NotoNaskhArabic-Bold.ttf"},
    };
    for (const auto& [name, file] : defaults)
        if (!HasFont(name))
            LoadFont(name, dir + file);
}

TextBlock TextEngine::Layout(const std::string& utf8, const TextStyle& style) {
    // The defaults are loaded only while the list is empty, so a font loaded beforehand keeps them
    // out unless LoadDefaultFonts is called explicitly. If none of them loads, the next call tries
    // again.
    if (m_impl->fonts.empty())
        LoadDefaultFonts();
    const int primary = m_impl->PrimaryFont(style.font);
    if (primary < 0)
        return {};
    const std::u32string text = DecodeUtf8(utf8);
    m_impl->resetDuringLayout = false;
    TextBlock block = m_impl->LayoutOnce(text, style, primary);
    if (m_impl->resetDuringLayout) {
        // The atlas started over half-way: lay out again on the fresh atlas.
        m_impl->resetDuringLayout = false;
        // If the atlas fills up again during this second pass, the result is an empty block.
        block = m_impl->LayoutOnce(text, style, primary);
    }
    return block;
}

// One coverage byte per pixel, atlasSize() squared in total, rows top to bottom. Layout may
// replace the storage when the atlas grows, so a pointer to the data must not be kept across
// calls.
const std::vector<uint8_t>& TextEngine::atlasPixels() const {
    return m_impl->atlas;
}
int TextEngine::atlasSize() const {
    return m_impl->atlasSize;
}
uint64_t TextEngine::atlasVersion() const {
    return m_impl->version;
}

} // namespace engine
