/*
 * Turns a folder of SVG files into one RGBA image plus a list of frames. BuildFromSvgFolder drives
 * the work: Rasterise draws a file, undoes Cairo's premultiplied alpha and reads the slice
 * borders, then the rasters are packed tallest first, copied into the image and finished by
 * BleedEdges. The frames are sorted last, because Find does a binary search by name. Default
 * builds one shared atlas from the folder chosen by DefaultFolder and keeps it for the rest of the
 * process, so SetDefaultFolder affects it only when called earlier.
 */
#include "engine/sprites/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/sprites/ShelfPacker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int Padding = 2;

struct Raster {
    std::string name;
    int w = 0, h = 0;
    int border[4] = {0, 0, 0, 0}; // left, right, top, bottom
    std::vector<uint8_t> rgba;    // straight alpha
};

// Matches one attribute with either quote style and optional blanks, capturing the number as group
// 1. A sign or a unit, as in 12px, does not match, so that border stays 0.
std::regex BorderPattern(const char* side) {
    return std::regex(std::string("data-border-") + side + "\\s*=\\s*[\"']\\s*([0-9]+(\\.[0-9]+)?)\\s*[\"']");
}

// The 9-slice borders written on the root <svg> element.
void ReadBorders(const fs::path& file, float scale, Raster& out) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    const std::size_t open = content.find("<svg");
    if (open == std::string::npos)
        return;
    const std::size_t close = content.find('>', open);
    const std::string tag =
        content.substr(open, close == std::string::npos ? std::string::npos : close - open);
    // Compiling a std::regex is slow; build the four once rather than per sprite file.
    static const std::regex attrs[4] = {BorderPattern("left"), BorderPattern("right"), BorderPattern("top"),
                                        BorderPattern("bottom")};
    for (int k = 0; k < 4; ++k) {
        std::smatch m;
        // At scale 1.5 a value of 12 becomes 18; halves round away from zero, so 12.5 at scale 1
        // gives 13.
        if (std::regex_search(tag, m, attrs[k]))
            out.border[k] = static_cast<int>(std::lround(std::stod(m[1].str()) * scale));
    }
}

// Takes ownership of the error and frees it, so call it once per GError and do not read the
// pointer afterwards; null gives the fallback text.
std::string GErrorText(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

Raster Rasterise(const fs::path& file, float scale) {
    const std::string where = file.string();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(where.c_str(), &error);
    if (!handle)
        throw std::runtime_error("SpriteAtlas: cannot read " + where + ": " + GErrorText(error));
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
        g_object_unref(handle);
        throw std::runtime_error("SpriteAtlas: " + where + " has no width and height in pixels");
    }
    Raster r;
    r.name = file.stem().string();
    // The small subtraction absorbs float noise: 10 * 1.1f is slightly above 11 and would
    // otherwise round up to 12. A real fraction such as 33.2 still becomes 34, and max keeps at
    // least one pixel.
    r.w = std::max(1, static_cast<int>(std::ceil(width * scale - 1e-3)));
    r.h = std::max(1, static_cast<int>(std::ceil(height * scale - 1e-3)));
    if (r.w > 4096 || r.h > 4096) {
        g_object_unref(handle);
        throw std::runtime_error("SpriteAtlas: " + where + " is larger than 4096 pixels");
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h);
    cairo_t* cr = cairo_create(surface);
    // The document is fitted to the rounded pixel size instead of being drawn at its own size;
    // this is where the scale takes effect on the drawing.
    const RsvgRectangle viewport{0, 0, static_cast<double>(r.w), static_cast<double>(r.h)};
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("SpriteAtlas: cannot draw " + where + ": " + GErrorText(error));
    }
    // Cairo requires a flush before its pixel memory is read directly, since drawing may still be
    // pending.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied native-endian 0xAARRGGBB words; the atlas is straight RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    r.rgba.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4);
    for (int y = 0; y < r.h; ++y) {
        // Rows are addressed through the stride, which is in bytes, because Cairo may pad them
        // beyond w * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < r.w; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned rr = (p >> 16) & 0xFF, gg = (p >> 8) & 0xFF, bb = p & 0xFF;
            // Undoes the premultiplication with rounding: alpha 128 and stored red 64 give (64 *
            // 255 + 64) / 128 = 128. Alpha 0 is skipped to avoid a division by zero, and 255 needs
            // no change.
            if (a > 0 && a < 255) {
                rr = std::min(255u, (rr * 255 + a / 2) / a);
                gg = std::min(255u, (gg * 255 + a / 2) / a);
                bb = std::min(255u, (bb * 255 + a / 2) / a);
            }
            uint8_t* out = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w) +
                                    static_cast<std::size_t>(x)) *
                                   4];
            out[0] = static_cast<uint8_t>(rr);
            out[1] = static_cast<uint8_t>(gg);
            out[2] = static_cast<uint8_t>(bb);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    ReadBorders(file, scale, r);
    // Borders larger than the sprite cannot slice it: clamp so that the middle is never negative.
    r.border[0] = std::clamp(r.border[0], 0, r.w);
    // For a sprite 10 pixels wide with left 8 and right 6, left stays 8 and right is cut to 2.
    r.border[1] = std::clamp(r.border[1], 0, r.w - r.border[0]);
    r.border[2] = std::clamp(r.border[2], 0, r.h);
    r.border[3] = std::clamp(r.border[3], 0, r.h - r.border[2]);
    return r;
}

// Gives fully transparent pixels the average colour of their visible neighbours (alpha stays 0),
// twice, so that bilinear filtering at sprite edges blends towards the sprite's own colour.
void BleedEdges(std::vector<uint8_t>& rgba, int w, int h) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<uint8_t> known(count);
    for (std::size_t i = 0; i < count; ++i)
        known[i] = rgba[i * 4 + 3] != 0;
    // Newly coloured pixels are gathered in filled and marked known only after the scan, so a pass
    // spreads colour by one pixel at most, whatever the scan direction. Marking them at once would
    // smear colour to the right and downwards.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::size_t> filled;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                if (known[i])
                    continue;
                unsigned sum[3] = {0, 0, 0}, n = 0;
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) +
                                          static_cast<std::size_t>(nx);
                    if (!known[j])
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[j * 4 + static_cast<std::size_t>(c)];
                    ++n;
                }
                if (n == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                    rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
                filled.push_back(i);
            }
        for (std::size_t i : filled)
            known[i] = 1;
    }
}

// Guards the string in DefaultOverride, which one thread may set while another resolves the
// folder. Both are function-local statics, so they are ready even when first used during static
// initialisation.
std::mutex& DefaultMutex() {
    static std::mutex m;
    return m;
}
std::string& DefaultOverride() {
    static std::string dir;
    return dir;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::BuildFromSvgFolder(const std::string& dir, float scale) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw std::runtime_error("SpriteAtlas: no sprite folder " + dir);
    // Written as a negated comparison so that NaN is refused too.
    if (!(scale > 0.0f) || scale > 16.0f)
        throw std::runtime_error("SpriteAtlas: scale out of range for " + dir);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::vector<Raster> rasters;
    rasters.reserve(files.size());
    long long area = 0;
    int widest = 0;
    for (const auto& file : files) {
        rasters.push_back(Rasterise(file, scale));
        // Each sprite is counted with the padding to its right and below, as ShelfPacker reserves
        // it. widest counts padding on both sides, since Insert refuses a new shelf unless Padding
        // + w + Padding fits the width.
        area += static_cast<long long>(rasters.back().w + Padding) * (rasters.back().h + Padding);
        widest = std::max(widest, rasters.back().w + 2 * Padding);
    }

    auto atlas = std::make_shared<SpriteAtlas>();
    // Tallest first packs shelves tightly; the width is a power of two near the square root of the area.
    std::vector<std::size_t> order(rasters.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rasters[a].h != rasters[b].h ? rasters[a].h > rasters[b].h : rasters[a].name < rasters[b].name;
    });
    // The narrowest power-of-two width, from near the square root of the area up, that packs into
    // a height no larger than the width gives the smallest near-square atlas.
    int width = 64;
    // With area 20000, width 64 gives 64 * 64 * 2 = 8192, too small, while 128 gives 32768, so
    // packing starts at 128. The factor 2 allows a start below the square root; the packing loop
    // widens it if the result is too tall.
    while (width < widest || static_cast<long long>(width) * width * 2 < area)
        width *= 2;
    std::vector<ShelfPacker::Position> positions(rasters.size());
    int usedHeight = 0;
    for (;; width *= 2) {
        ShelfPacker packer(width, 1 << 30, Padding);
        for (std::size_t i : order) {
            auto pos = packer.Insert(rasters[i].w, rasters[i].h);
            if (!pos)
                throw std::runtime_error("SpriteAtlas: " + rasters[i].name + ".svg does not fit the atlas");
            positions[i] = *pos;
        }
        usedHeight = packer.usedHeight();
        // The 16384 limit ends the doubling even when the result is still taller than wide.
        if (usedHeight <= width || width >= 16384)
            break;
    }
    atlas->m_width = rasters.empty() ? 1 : width;
    atlas->m_height = rasters.empty() ? 1 : std::max(1, usedHeight);
    atlas->m_rgba.assign(
        static_cast<std::size_t>(atlas->m_width) * static_cast<std::size_t>(atlas->m_height) * 4, 0);
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        const auto [px, py] = positions[i];
        for (int y = 0; y < r.h; ++y)
            std::copy_n(r.rgba.begin() + static_cast<std::ptrdiff_t>(y) * r.w * 4, r.w * 4,
                        atlas->m_rgba.begin() +
                            (static_cast<std::ptrdiff_t>(py + y) * atlas->m_width + px) * 4);
        atlas->m_frames.push_back(
            {r.name, px, py, r.w, r.h, r.border[0], r.border[1], r.border[2], r.border[3]});
    }
    BleedEdges(atlas->m_rgba, atlas->m_width, atlas->m_height);
    // The earlier sort of paths does not give name order: a-b.svg sorts before a.svg because the
    // hyphen precedes the dot, yet the name a comes before a-b.
    std::sort(atlas->m_frames.begin(), atlas->m_frames.end(),
              [](const SpriteFrame& a, const SpriteFrame& b) { return a.name < b.name; });
    return atlas;
}

// lower_bound gives the first name not less than the one sought, hence the equality test. The
// pointer leads into m_frames, so it must not be used after the atlas is freed.
const SpriteFrame* SpriteAtlas::Find(const std::string& name) const {
    auto it = std::lower_bound(m_frames.begin(), m_frames.end(), name,
                               [](const SpriteFrame& f, const std::string& n) { return f.name < n; });
    return it != m_frames.end() && it->name == name ? &*it : nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const auto& f : m_frames)
        names.push_back(f.name);
    return names;
}

const std::vector<uint8_t>& SpriteAtlas::rgba() const {
    return m_rgba;
}
int SpriteAtlas::width() const {
    return m_width;
}
int SpriteAtlas::height() const {
    return m_height;
}

std::string SpriteAtlas::DefaultFolder() {
    {
        std::lock_guard lock(DefaultMutex());
        // An override is returned as it is, without a check that the folder exists;
        // BuildFromSvgFolder throws for a bad one.
        if (!DefaultOverride().empty())
            return DefaultOverride();
    }
    std::error_code ec;
    if (const char* env = std::getenv("MOTOCIRCUIT_CONTENT_DIR"); env && *env) {
        const fs::path dir = fs::path(env) / "ui" / "sprites";
        if (fs::is_directory(dir, ec))
            return dir.string();
    }
    // On Linux this link names the running executable. If it cannot be read, only the current
    // folder is left to try.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed =
            exe.parent_path() / ".." / "share" / "motocircuit" / "content" / "ui" / "sprites";
        if (fs::is_directory(installed, ec))
            return fs::weakly_canonical(installed, ec).string();
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            const fs::path candidate = dir / "content" / "ui" / "sprites";
            if (fs::is_directory(candidate, ec))
                return candidate.string();
            // The root folder is its own parent, so without this test the climb would never end.
            if (dir == dir.parent_path())
                break;
        }
    }
    const fs::path local = fs::current_path(ec) / "content" / "ui" / "sprites";
    if (!ec && fs::is_directory(local, ec))
        return local.string();
    return {};
}

void SpriteAtlas::SetDefaultFolder(const std::string& dir) {
    std::lock_guard lock(DefaultMutex());
    DefaultOverride() = dir;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Default() {
    static std::once_flag once;
    static std::shared_ptr<SpriteAtlas> atlas;
    // Concurrent first callers wait here for a single build. The lambda catches the exception, so
    // a failed build counts as done and is not retried; letting it escape would make the next call
    // try again.
    std::call_once(once, [] {
        const std::string dir = DefaultFolder();
        try {
            if (dir.empty())
                throw std::runtime_error("SpriteAtlas: no content/ui/sprites folder found "
                                         "(set MOTOCIRCUIT_CONTENT_DIR to the content folder)");
            atlas = BuildFromSvgFolder(dir);
        } catch (const std::exception& e) {
            // The menus still run (sprites draw as nothing); the log says why.
            Log::Error(e.what());
            atlas = std::make_shared<SpriteAtlas>();
            // Set by hand, since a default-constructed atlas is 0x0 with no pixels. It has no
            // frames, so Find returns nullptr whatever the name.
            atlas->m_width = atlas->m_height = 1;
            atlas->m_rgba.assign(4, 0);
        }
    });
    return atlas;
}

} // namespace engine
