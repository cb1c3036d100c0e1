/*
 * Draws a baked track into a square RGBA picture and sets the reference points that tie pixels to
 * the world. PaintRadarMap fits a square around the centre line, derives the scale from it and
 * stamps overlapping discs along the line, each stroke covering the one before. The same
 * world-to-pixel mapping serves the road and the start line, so both match the stored reference
 * points.
 */
#include "game/tracks/RadarPainter.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The box around the disc is clipped to the picture, so a disc partly or wholly outside writes
// nothing beyond the buffer. Pixels are overwritten, not blended.
void Disc(RadarMap& map, float cx, float cy, float radius, Rgba colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(map.width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(map.height - 1, static_cast<int>(std::ceil(cy + radius)));
    const float r2 = radius * radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre: with cx = 10, pixel 10 lies 0.5 to the right.
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy > r2)
                continue;
            // Four bytes per pixel, row by row: at width 256, pixel (3, 2) starts at byte (2 * 256
            // + 3) * 4 = 2060.
            std::uint8_t* p = &map.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
}

} // namespace

RadarMap PaintRadarMap(const BakedTrack& track, int size) {
    RadarMap map;
    map.width = map.height = size;
    map.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    map.RefPoses = glm::vec4(0, 0, static_cast<float>(size), static_cast<float>(size));
    // An empty line gives a fully transparent picture whose two radar reference points stay at
    // zero.
    if (track.centreLine.empty())
        return map;

    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const TrackSample& s : track.centreLine) {
        minX = std::min(minX, s.position.x);
        maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z);
        maxZ = std::max(maxZ, s.position.z);
    }
    // A square around the track, so the map is not stretched, with a margin for the road.
    const float margin = track.maxWidth + 10;
    // The margin counts on both sides: a track of 300 by 200 m with a maxWidth of 10 has a margin
    // of 20 and a side of 340, about 0.75 pixels per metre at size 256.
    const float side = std::max(maxX - minX, maxZ - minZ) + 2 * margin;
    const float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
    // Row 0 is the top of the picture: the largest world Z.
    map.RadarRef1 = glm::vec3(cx - side * 0.5f, 0, cz + side * 0.5f);
    map.RadarRef2 = glm::vec3(cx + side * 0.5f, 0, cz - side * 0.5f);
    const float sx = (map.RefPoses.z - map.RefPoses.x) / (map.RadarRef2.x - map.RadarRef1.x);
    // Negative, since RadarRef2.z is less than RadarRef1.z; this makes y shrink as world Z grows.
    const float sz = (map.RefPoses.w - map.RefPoses.y) / (map.RadarRef2.z - map.RadarRef1.z);
    const float pxPerMetre = std::fabs(sx);

    auto toPixel = [&](const glm::vec3& p, float& x, float& y) {
        x = map.RefPoses.x + sx * (p.x - map.RadarRef1.x);
        y = map.RefPoses.y + sz * (p.z - map.RadarRef1.z);
    };
    // Stamps along the line no farther apart than half a pixel.
    auto stroke = [&](float extra, Rgba colour) {
        const std::size_t n = track.centreLine.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TrackSample& a = track.centreLine[i];
            const TrackSample& b = track.centreLine[(i + 1) % n];
            float ax, ay, bx, by;
            toPixel(a.position, ax, ay);
            toPixel(b.position, bx, by);
            // Two stamps per pixel of length: 3 pixels give 6 steps. The end point is left to the
            // next segment, which starts there.
            const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) * 2)));
            for (int k = 0; k < steps; ++k) {
                const float u = static_cast<float>(k) / static_cast<float>(steps);
                // The road keeps a radius of at least one pixel on small maps. The extra is added
                // after that limit, so the outline still shows around the thinnest road.
                const float r = std::max(1.0f, a.width * 0.5f * pxPerMetre) + extra;
                Disc(map, ax + (bx - ax) * u, ay + (by - ay) * u, r, colour);
            }
        }
    };
    // The whole dark stroke has to come first; the narrower light one then covers its middle and
    // leaves 1.5 pixels of outline on each side.
    stroke(1.5f, {30, 30, 30, 255});
    stroke(0, {235, 235, 235, 255});

    // The start/finish line across the road.
    const TrackSample& s = track.centreLine.front();
    // Half a pixel expressed in metres, so the dots merge into an unbroken line at any picture
    // size.
    for (float w = -s.width * 0.5f; w <= s.width * 0.5f; w += 0.5f / pxPerMetre) {
        float x, y;
        toPixel(s.position + s.right * w, x, y);
        Disc(map, x, y, 1.2f, {220, 30, 30, 255});
    }
    return map;
}
