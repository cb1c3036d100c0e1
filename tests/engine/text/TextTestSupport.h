// Small helpers for the text tests: the Noto font paths and a rasteriser that draws a laid-out
// block from the engine's atlas into a coverage bitmap, the way the UI draws it on screen.
#pragma once

#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace texttest {

inline const std::string NotoDir = "/usr/share/fonts/truetype/noto/";
inline const std::string SansPath = NotoDir + "NotoSans-Regular.ttf";
inline const std::string PersianPath = NotoDir + "NotoNaskhArabic-Regular.ttf";

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Draws every quad of `block` (coverage taken from the engine's atlas, maximum where quads
// overlap) into a bitmap with `margin` empty pixels around the block.
inline Bitmap Rasterise(const engine::TextEngine& engine, const engine::TextBlock& block, int margin = 4) {
    Bitmap bmp;
    bmp.width = static_cast<int>(std::ceil(block.width)) + 2 * margin;
    bmp.height = static_cast<int>(std::ceil(block.height)) + 2 * margin;
    bmp.pixels.assign(static_cast<std::size_t>(bmp.width) * bmp.height, 0);
    const int size = engine.atlasSize();
    const auto& atlas = engine.atlasPixels();
    for (const auto& q : block.quads) {
        const int ax = static_cast<int>(std::lround(q.u0 * size)),
                  ay = static_cast<int>(std::lround(q.v0 * size));
        const int w = static_cast<int>(std::lround(q.x1 - q.x0)),
                  h = static_cast<int>(std::lround(q.y1 - q.y0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int cx = static_cast<int>(q.x0) + x + margin, cy = static_cast<int>(q.y0) + y + margin;
                if (cx < 0 || cy < 0 || cx >= bmp.width || cy >= bmp.height)
                    continue;
                const uint8_t v = atlas[static_cast<std::size_t>(ay + y) * size + ax + x];
                uint8_t& dst = bmp.pixels[static_cast<std::size_t>(cy) * bmp.width + cx];
                dst = std::max(dst, v);
            }
    }
    return bmp;
}

// Connected areas of ink (coverage above `threshold`, 8-neighbourhood), ignoring specks smaller
// than `minPixels`.
inline int InkComponents(const Bitmap& bmp, uint8_t threshold = 96, int minPixels = 6) {
    std::vector<int> label(bmp.pixels.size(), 0);
    int components = 0;
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(bmp.pixels.size()); ++start) {
        if (bmp.pixels[start] <= threshold || label[start])
            continue;
        int count = 0;
        stack.push_back(start);
        label[start] = -1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++count;
            const int px = p % bmp.width, py = p / bmp.width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= bmp.width || ny >= bmp.height)
                        continue;
                    const int n = ny * bmp.width + nx;
                    if (bmp.pixels[n] > threshold && !label[n]) {
                        label[n] = -1;
                        stack.push_back(n);
                    }
                }
        }
        if (count >= minPixels)
            ++components;
    }
    return components;
}

} // namespace texttest
