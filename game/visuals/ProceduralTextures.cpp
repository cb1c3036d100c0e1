/*
 * Paints suit, helmet and advertising pictures pixel by pixel on a CPU canvas and hands them out
 * as shared textures. Each public function wraps its index into range, looks in its own static
 * cache and paints only when the slot is still empty, so later calls return the same texture
 * object. RiderTexture goes through SuitTexture and HelmetTexture, filling their caches as well,
 * and copies both results into one picture. Within a picture, later shapes cover earlier ones, so
 * the order of the drawing calls matters.
 */
#include "game/visuals/ProceduralTextures.h"

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// An RGBA picture of 8 bits per channel, four bytes per pixel, row after row. Drawing clips at the
// borders, so shapes may overhang them.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height, const glm::vec3& fill) : w(width), h(height), px(width * height * 4) {
        Rect(0, 0, w, h, fill);
    }
    void Set(int x, int y, const glm::vec3& c) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        // Channels are clamped and then rounded to the nearest byte: 0.95 gives 242.25, plus 0.5,
        // cut to 242. Alpha is always written as opaque.
        std::uint8_t* p = &px[(y * w + x) * 4];
        // NOLINTBEGIN(bugprone-incorrect-roundings): clamped to 0..255, never negative
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        // NOLINTEND(bugprone-incorrect-roundings)
        p[3] = 255;
    }
    // Rows counted from the top of the picture.
    void Rect(int x0, int y0, int x1, int y1, const glm::vec3& c) {
        // x1 and y1 are exclusive, so a width is x1 - x0 and adjoining rectangles neither overlap
        // nor leave a gap. An empty or reversed range draws nothing.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                Set(x, y, c);
    }
    // Tests pixel centres, hence the 0.5. Disc(12, 10, 5) therefore covers columns 7 to 16 and
    // rows 5 to 14.
    void Disc(float cx, float cy, float r, const glm::vec3& c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r)
                    Set(x, y, c);
    }
    // Gives the pixel buffer away while w and h keep their values, so it must be the last call on
    // a canvas.
    std::shared_ptr<engine::Texture> Make(const std::string& name) {
        auto t = engine::Texture::FromRGBA(w, h, std::move(px), name);
        t->filter = engine::TextureFilter::Bilinear;
        return t;
    }
};

struct Scheme {
    glm::vec3 base, stripe, detail;
};
// SuitTexture indexes this directly with 0 to SuitCount - 1, so raising SuitCount needs more rows
// here. HelmetTexture uses a fixed modulus of 4.
const std::array<Scheme, 4> kSchemes = {{
    {{0.10f, 0.10f, 0.12f}, {0.90f, 0.12f, 0.10f}, {0.95f, 0.95f, 0.95f}}, // black and red
    {{0.95f, 0.95f, 0.96f}, {0.10f, 0.35f, 0.85f}, {0.10f, 0.10f, 0.12f}}, // white and blue
    {{0.95f, 0.75f, 0.10f}, {0.10f, 0.10f, 0.12f}, {0.95f, 0.95f, 0.95f}}, // yellow and black
    {{0.15f, 0.55f, 0.25f}, {0.95f, 0.95f, 0.95f}, {0.95f, 0.50f, 0.10f}}, // green and white
}};

// In C++ the remainder of a negative number is negative or zero, so n is added before the second
// modulus: for n = 4, -1 gives 3 and 5 gives 1. n must be positive.
int Wrap(int i, int n) {
    return ((i % n) + n) % n;
}

} // namespace

std::shared_ptr<engine::Texture> SuitTexture(int index) {
    // An empty pointer marks a picture not painted yet. The cache keeps its own reference, so a
    // texture outlives its users, and a change made to it shows on every rider wearing it.
    static std::array<std::shared_ptr<engine::Texture>, SuitCount> cache;
    const int i = Wrap(index, SuitCount);
    if (!cache[i]) {
        const Scheme& s = kSchemes[i];
        Canvas c(64, 64, s.base);
        // Layout of the rider's uv: top half the torso and arms, bottom half the legs.
        c.Rect(0, 4, 64, 10, s.stripe);   // shoulder band
        c.Rect(28, 10, 36, 32, s.stripe); // spine stripe
        // Painted after the spine stripe, which it crosses at rows 26 to 28.
        c.Rect(0, 26, 64, 29, s.detail);  // belt line
        c.Rect(6, 40, 14, 64, s.stripe);  // leg stripes
        c.Rect(50, 40, 58, 64, s.stripe);
        // The sliders lie partly over the leg stripes and must follow them. Left and right mirror
        // each other: columns 8 to 15 and 48 to 55 of 64.
        c.Rect(8, 52, 16, 58, s.detail); // knee sliders
        c.Rect(48, 52, 56, 58, s.detail);
        cache[i] = c.Make("Suit " + std::to_string(i));
    }
    return cache[i];
}

std::shared_ptr<engine::Texture> HelmetTexture(int index) {
    static std::array<std::shared_ptr<engine::Texture>, HelmetCount> cache;
    const int i = Wrap(index, HelmetCount);
    if (!cache[i]) {
        // Shifted by one scheme against the suits, so equal suit and helmet numbers still differ
        // in colour: suit 0 is black and red, helmet 0 white and blue, and helmet 3 wraps back to
        // scheme 0.
        const Scheme& s = kSchemes[(i + 1) % 4];
        Canvas c(64, 32, s.base);
        c.Rect(28, 0, 36, 32, s.stripe); // crown stripe, front to back
        c.Rect(22, 0, 26, 32, s.detail);
        c.Rect(38, 0, 42, 32, s.detail);
        if (i % 2 == 1)
            c.Disc(12, 10, 5, s.stripe); // side emblems
        // The visor at the front (both ends of the u range), just above the middle height.
        c.Rect(0, 10, 12, 17, glm::vec3(0.05f, 0.06f, 0.09f));
        c.Rect(52, 10, 64, 17, glm::vec3(0.05f, 0.06f, 0.09f));
        cache[i] = c.Make("Helmet " + std::to_string(i));
    }
    return cache[i];
}

std::shared_ptr<engine::Texture> RiderTexture(int suit, int helmet) {
    static std::array<std::shared_ptr<engine::Texture>, SuitCount * HelmetCount> cache;
    const int si = Wrap(suit, SuitCount), hi = Wrap(helmet, HelmetCount);
    // One slot per pair, suits as rows: suit 2 with helmet 1 is slot 2 * 4 + 1 = 9.
    auto& slot = cache[static_cast<std::size_t>(si * HelmetCount + hi)];
    if (!slot) {
        const auto s = SuitTexture(si), h = HelmetTexture(hi);
        std::vector<std::uint8_t> px(128 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                // Columns 64 to 127 read helmet columns 0 to 63. Halving y shows each of the 32
                // helmet rows twice, to fill the 64 rows.
                const glm::u8vec4 c = x < 64 ? s->GetPixel(x, y) : h->GetPixel(x - 64, y / 2);
                std::uint8_t* p = &px[(y * 128 + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        slot = engine::Texture::FromRGBA(128, 64, std::move(px),
                                         "Rider " + std::to_string(si) + "," + std::to_string(hi));
        // With a repeating wrap, filtering at the outer edges would mix the suit's first column
        // with the helmet's last.
        slot->wrap = engine::TextureWrap::Clamp;
    }
    return slot;
}

std::shared_ptr<engine::Texture> AdTexture(int index) {
    static std::array<std::shared_ptr<engine::Texture>, AdCount> cache;
    const int i = Wrap(index, AdCount);
    if (!cache[i]) {
        // Both tables are indexed by the wrapped number, so AdCount cannot grow without new
        // entries here.
        static const glm::vec3 bg[4] = {
            {0.95f, 0.80f, 0.10f}, {0.10f, 0.30f, 0.80f}, {0.85f, 0.10f, 0.12f}, {0.95f, 0.95f, 0.95f}};
        static const glm::vec3 fg[4] = {
            {0.10f, 0.10f, 0.12f}, {0.95f, 0.95f, 0.95f}, {0.98f, 0.90f, 0.30f}, {0.10f, 0.55f, 0.25f}};
        Canvas c(128, 64, bg[i]);
        c.Rect(0, 0, 128, 4, fg[i]); // frame
        c.Rect(0, 60, 128, 64, fg[i]);
        c.Rect(0, 0, 4, 64, fg[i]);
        c.Rect(124, 0, 128, 64, fg[i]);
        switch (i) {
        case 0: // a big dot and bars: a fuel brand
            c.Disc(32, 32, 20, fg[i]);
            // The smaller disc in the background colour cuts out the middle, leaving a ring 8
            // pixels thick.
            c.Disc(32, 32, 12, bg[i]);
            c.Rect(62, 18, 118, 28, fg[i]);
            c.Rect(62, 36, 104, 46, fg[i]);
            break;
        case 1: // a tyre and a tread band: a tyre maker
            c.Disc(30, 32, 22, glm::vec3(0.08f, 0.08f, 0.09f));
            c.Disc(30, 32, 11, fg[i]);
            // Five bars, starting at 60, 72, 84, 96 and 108, each 7 wide with a gap of 5.
            for (int x = 60; x < 120; x += 12)
                c.Rect(x, 22, x + 7, 42, fg[i]);
            break;
        case 2: // a wave over a band: a drinks brand
            for (int x = 8; x < 120; ++x) {
                // The top edge swings between rows 18 and 34, about one wave per 52 columns. At 7
                // rows thick the wave ends by row 41, clear of the band that starts at 44.
                const int y = 26 + static_cast<int>(std::lround(8.0 * std::sin(x * 0.12)));
                c.Rect(x, y, x + 1, y + 7, fg[i]);
            }
            c.Rect(8, 44, 120, 52, fg[i]);
            break;
        default: // chequers: the racing series
            for (int y = 8; y < 56; y += 8)
                for (int x = 8; x < 120; x += 8)
                    if (((x + y) / 8) % 2 == 0)
                        c.Rect(x, y, x + 8, y + 8, fg[i]);
            break;
        }
        cache[i] = c.Make("Ad " + std::to_string(i));
    }
    return cache[i];
}
