/*
 * Turns a baked track into scene objects. It sets the sky, fog and sun, then paints road meshes,
 * kerbs, markings, land, props and roadside figures into one MeshBuilder per ground square. The
 * drawing helpers set a builder's color before the shapes it applies to and reach the builder
 * through the shared Chunks. SampleIndex ties any point back to a road sample and tells whether
 * land would cover another stretch. Squares become renderers only once all this is collected, so
 * geometry added to Chunks after that loop would not appear. Ground, backdrop, billboards, lamp
 * light and police cars get objects of their own under the same root.
 */
#include "game/visuals/TrackScenery.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/tracks/BakedTrack.h"
#include "game/visuals/MeshBuilder.h"
#include "game/visuals/PoliceLights.h"
#include "game/visuals/ProceduralTextures.h"
#include "game/visuals/RoadsideSpots.h"
#include "game/visuals/SceneryCuller.h"
#include "game/visuals/SceneryProps.h"
#include "game/visuals/VisualPalette.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Static scenery is merged per square of this size (metres): few draw calls, and squares
// out of view are culled whole.
constexpr float kCell = 160.0f;

// Scales the RGB by one factor and leaves alpha alone, so the hue holds and only the brightness
// shifts. With the default amount a hash of 0 gives 0.94, 0.5 gives 1.0 and 1 gives 1.06. The same
// seed gives the same shade.
glm::vec4 Vary(const glm::vec4& c, std::uint32_t seed, float amount = 0.06f) {
    const float k = 1.0f - amount + 2.0f * amount * PropHash(seed, 17);
    return glm::vec4(glm::vec3(c) * k, c.a);
}

// Callers keep the reference from At while other squares are being added. That works because
// std::map never moves its elements on insert; a vector or another container that relocates its
// values would leave those references dangling.
struct Chunks {
    std::map<std::pair<int, int>, MeshBuilder> cells;
    MeshBuilder& At(const glm::vec3& p) {
        // floor rather than a plain cast, so that negative coordinates get squares of their own: x
        // = -10 gives -1 and x = 10 gives 0, where a cast would put both into square 0 and make it
        // twice as wide.
        const auto key = std::make_pair(static_cast<int>(std::floor(p.x / kCell)),
                                        static_cast<int>(std::floor(p.z / kCell)));
        return cells[key];
    }
};

// Nearest centre-line sample of a point, through a coarse grid of the samples.
class SampleIndex {
public:
    // The grid stores sample numbers and the class keeps only a reference to the track, so the
    // track must outlive the index and its centre line must not change meanwhile.
    explicit SampleIndex(const BakedTrack& t) : m_track(t) {
        for (std::size_t i = 0; i < t.centreLine.size(); ++i)
            m_grid[Key(t.centreLine[i].position)].push_back(static_cast<int>(i));
    }
    // Searches square rings of cells outwards from the cell of `p` and stops after the first ring
    // that holds a sample, at most 6 rings or about 150 m out. Distances are measured in x and z
    // only, so height plays no part. With an empty centre line the result is 0, so callers must
    // make sure there is at least one sample.
    int Nearest(const glm::vec3& p) const {
        const auto [cx, cz] = Cell(p);
        int best = -1;
        float bestD = 1e30f;
        for (int ring = 0; ring <= 6 && best < 0; ++ring)
            for (int dz = -ring; dz <= ring; ++dz)
                for (int dx = -ring; dx <= ring; ++dx) {
                    // Visits just the border of the ring; the cells inside it were already
                    // searched in earlier rounds and found empty.
                    if (std::max(std::abs(dx), std::abs(dz)) != ring)
                        continue;
                    auto it = m_grid.find(Pack(cx + dx, cz + dz));
                    if (it == m_grid.end())
                        continue;
                    for (int i : it->second) {
                        const glm::vec3 d = m_track.centreLine[static_cast<std::size_t>(i)].position - p;
                        const float dd = d.x * d.x + d.z * d.z;
                        if (dd < bestD) {
                            bestD = dd;
                            best = i;
                        }
                    }
                }
        if (best < 0) // far from the road: look at every sample
            for (std::size_t i = 0; i < m_track.centreLine.size(); ++i) {
                const glm::vec3 d = m_track.centreLine[i].position - p;
                const float dd = d.x * d.x + d.z * d.z;
                if (dd < bestD) {
                    bestD = dd;
                    best = static_cast<int>(i);
                }
            }
        return std::max(best, 0);
    }
    // Whether `p` keeps `margin` metres off every part of the road more than `ignore` metres
    // along the line from distance `along` (the land beside one stretch must not cover another).
    bool Clear(const glm::vec3& p, float along, float ignore, float margin, float halfCorridor) const {
        const auto [cx, cz] = Cell(p);
        const float reach = halfCorridor + margin;
        // The extra ring makes up for `p` lying anywhere within its own cell. A reach of 17 m
        // gives ceil(0.68) + 1 = 2 rings, so a block of 5 by 5 cells is searched.
        const int rings = static_cast<int>(std::ceil(reach / kGrid)) + 1;
        for (int dz = -rings; dz <= rings; ++dz)
            for (int dx = -rings; dx <= rings; ++dx) {
                auto it = m_grid.find(Pack(cx + dx, cz + dz));
                if (it == m_grid.end())
                    continue;
                for (int i : it->second) {
                    const TrackSample& s = m_track.centreLine[static_cast<std::size_t>(i)];
                    float gap = std::fabs(s.distance - along);
                    // The track is a loop, so the gap is taken the shorter way round. On a 1000 m
                    // track, distances 990 and 10 differ by 980, which becomes 20; without this
                    // the stretch just before the start line would count as a different part of
                    // the road.
                    gap = std::min(gap, m_track.length - gap);
                    if (gap < ignore)
                        continue;
                    const glm::vec3 d = s.position - p;
                    if (d.x * d.x + d.z * d.z < reach * reach)
                        return false;
                }
            }
        return true;
    }

private:
    static constexpr float kGrid = 25.0f;
    static std::pair<int, int> Cell(const glm::vec3& p) {
        return {static_cast<int>(std::floor(p.x / kGrid)), static_cast<int>(std::floor(p.z / kGrid))};
    }
    static long long Pack(int x, int z) {
        // x fills the upper 32 bits and z the lower. The cast to unsigned stops a negative z from
        // spreading its sign bits over x: cell (1, -1) packs to 0x1FFFFFFFF.
        return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z);
    }
    static long long Key(const glm::vec3& p) {
        const auto [x, z] = Cell(p);
        return Pack(x, z);
    }
    const BakedTrack& m_track;
    std::unordered_map<long long, std::vector<int>> m_grid;
};

// Right-hand direction with slope and banking removed, for things that must stand level beside the
// road. A forward of +Z gives +X. The tiny x offset keeps normalize from dividing by zero if the
// forward vector is vertical.
glm::vec3 FlatRight(const TrackSample& s) {
    const glm::vec3 f = glm::normalize(glm::vec3(s.forward.x, 0.0f, s.forward.z) + glm::vec3(1e-6f, 0, 0));
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
}

// Distance from the centre line to the outer face of whatever borders the road on that side;
// `side` is 1 for right and -1 for left. A 12 m road with a 1 m verge, 3 m of run-off and a 0.3 m
// barrier gives 6 + 1 + 3 + 0.3 = 10.3 m.
float Outer(const BakedTrack& t, const TrackSample& s, int side) {
    const TrackSideDef& d = side > 0 ? t.right : t.left;
    return s.width * 0.5f + d.verge + d.runoff + (d.barrier ? t.barrierThickness : 0.0f);
}

// Heading in degrees about the Y axis: +Z is 0 and +X is 90. Callers that build a rotation from it
// have to convert back to radians.
float Yaw(const glm::vec3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// --- the baked road meshes, coloured ---

void AddTrackMesh(Chunks& chunks, const TrackMesh& mesh, const BakedTrack& t, const SampleIndex& index,
                  const TrackLook& look, int kind) {
    const auto& v = mesh.vertices;
    // Comparing i + 2 with the size drops an incomplete last triangle and also copes with an empty
    // mesh, where size() - 2 would wrap round to a huge number.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = v[mesh.indices[i]], b = v[mesh.indices[i + 1]], c = v[mesh.indices[i + 2]];
        // The middle of the triangle picks both its road sample and its square. A triangle is
        // never split, so meshes may stick out a little over the edge of their 160 m square.
        const glm::vec3 mid = (a + b + c) / 3.0f;
        const TrackSample& s = t.centreLine[static_cast<std::size_t>(index.Nearest(mid))];
        const std::uint32_t seed = static_cast<std::uint32_t>(i);
        MeshBuilder& m = chunks.At(mid);
        glm::vec3 outward = s.up;
        switch (kind) {
        case 0:
            m.color = Vary(look.road, seed, 0.04f);
            break;
        case 1: // verges (the kerbs are laid over them in the corners)
            m.color = Vary(look.verge, seed, 0.05f);
            break;
        case 2:
            m.color = Vary(look.runoff, seed, 0.08f);
            break;
        default: { // barriers: the track's colour with a band every few metres
            // Bands are 3 m long and repeat every 12 m. At 13 m along, floor(4.33) is 4 and 4 % 4
            // is 0, so the stripe colour is used; at 5 m the band is 1 and the barrier keeps its
            // plain colour.
            const int band = static_cast<int>(std::floor(s.distance / 3.0f)) % 4;
            m.color = band == 0 ? look.barrierStripe : Vary(look.barrier, seed, 0.03f);
            outward = glm::vec3(0.0f); // the baker's winding: counter-clockwise from the face side
            m.Triangle(a, c, b);
            // Goes on with the next triangle, so a barrier triangle does not also reach the shared
            // Triangle call below the switch.
            continue;
        }
        }
        m.Triangle(a, b, c, outward);
    }
}

// --- kerbs: red and white blocks on the verges of the corners, a metre or so each ---

void AddKerbs(Chunks& chunks, const BakedTrack& t, const TrackLook& look) {
    const auto& cl = t.centreLine;
    const std::size_t n = cl.size();
    // Runs on across samples instead of restarting at each one, so the two colours keep
    // alternating where one segment meets the next.
    int block = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& a = cl[i];
        const TrackSample& b = cl[(i + 1) % n];
        // A segment is skipped only if both of its ends are nearly straight, which lets the kerb
        // begin one segment before the bend and end one after it. The limit corresponds to a
        // radius of 220 m.
        if (std::fabs(a.curvature) < 1.0f / 220.0f && std::fabs(b.curvature) < 1.0f / 220.0f)
            continue;
        const float len = glm::distance(a.position, b.position);
        // Rounds to the whole number of blocks nearest to 1.2 m each. A 5 m segment gives
        // lround(4.17) = 4 blocks of 1.25 m. The minimum of 1 avoids a division by zero on very
        // short segments.
        const int pieces = std::max(1, static_cast<int>(std::lround(len / 1.2f)));
        for (int k = 0; k < pieces; ++k, ++block) {
            const float f0 = static_cast<float>(k) / static_cast<float>(pieces);
            const float f1 = static_cast<float>(k + 1) / static_cast<float>(pieces);
            for (int side : {-1, 1}) {
                // The kerb is laid on the verge, so it may not be wider than the verge, and it is
                // capped at 1 m. Sides with almost no verge get none.
                const float kerb = std::min(1.0f, (side > 0 ? t.right : t.left).verge);
                if (kerb <= 0.05f)
                    continue;
                // Blends position, direction and width between the two samples, so blocks follow
                // banking and changes of width. The blended directions have to be normalised again
                // because mixing shortens them. The 0.03 m lift keeps the kerb from flickering
                // against the verge.
                auto at = [&](float f, float across) {
                    const glm::vec3 p = glm::mix(a.position, b.position, f);
                    const glm::vec3 r = glm::normalize(glm::mix(a.right, b.right, f));
                    const glm::vec3 u = glm::normalize(glm::mix(a.up, b.up, f));
                    const float half = glm::mix(a.width, b.width, f) * 0.5f;
                    return p + r * (static_cast<float>(side) * (half + across)) + u * 0.03f;
                };
                MeshBuilder& m = chunks.At(a.position);
                m.color = (block & 1) ? look.kerbA : look.kerbB;
                m.Quad(at(f0, 0.0f), at(f1, 0.0f), at(f1, kerb), at(f0, kerb), a.up);
            }
        }
    }
}

// --- paint on the road: edge lines, centre or lane dashes, the start line, grid boxes ---

void AddMarkings(Chunks& chunks, const BakedTrack& t, const TrackLook& look) {
    const auto& cl = t.centreLine;
    const std::size_t n = cl.size();
    // Leaves out the start line, grid boxes and gantry as well, and so also protects the use of
    // front() further down.
    if (n < 2)
        return;
    const bool wide = t.maxWidth >= 14.0f;
    // `x` is measured from the centre line with right as positive, and the same value is used at
    // both ends of the segment.
    auto strip = [&](const TrackSample& a, const TrackSample& b, float x, float halfWidth,
                     const glm::vec4& c) {
        const float lift = 0.02f;
        const glm::vec3 a0 = a.position + a.right * (x - halfWidth) + a.up * lift;
        const glm::vec3 a1 = a.position + a.right * (x + halfWidth) + a.up * lift;
        const glm::vec3 b0 = b.position + b.right * (x - halfWidth) + b.up * lift;
        const glm::vec3 b1 = b.position + b.right * (x + halfWidth) + b.up * lift;
        MeshBuilder& m = chunks.At((a.position + b.position) * 0.5f);
        m.color = c;
        m.Quad(a0, a1, b1, b0, a.up);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& a = cl[i];
        const TrackSample& b = cl[(i + 1) % n];
        const float edgeA = a.width * 0.5f - 0.35f, edgeB = b.width * 0.5f - 0.35f;
        // Edge lines follow the width changes; each end gets its own offset.
        for (float side : {-1.0f, 1.0f}) {
            const float lift = 0.02f;
            const glm::vec3 a0 = a.position + a.right * (side * edgeA - 0.09f) + a.up * lift;
            const glm::vec3 a1 = a.position + a.right * (side * edgeA + 0.09f) + a.up * lift;
            const glm::vec3 b0 = b.position + b.right * (side * edgeB - 0.09f) + b.up * lift;
            const glm::vec3 b1 = b.position + b.right * (side * edgeB + 0.09f) + b.up * lift;
            MeshBuilder& m = chunks.At(a.position);
            m.color = look.roadLine;
            m.Quad(a0, a1, b1, b0, a.up);
        }
        // Dashes are made of whole segments: one is painted if it starts within the first 3.5 m of
        // each 9 m, so the painted length depends on the sample spacing. The second test leaves
        // out the closing segment, where distance jumps back to the start.
        if (std::fmod(a.distance, 9.0f) < 3.5f && b.distance > a.distance) {
            if (wide) {
                // Lines at a sixth of the width either side of the centre divide the road into
                // thirds: on a 15 m road they lie at -2.5 and 2.5 m, giving three 5 m lanes.
                strip(a, b, -a.width / 6.0f, 0.08f, look.roadLine);
                strip(a, b, a.width / 6.0f, 0.08f, look.roadLine);
            } else {
                strip(a, b, 0.0f, 0.08f, look.roadLine);
            }
        }
    }
    // Chequered start/finish line across the tarmac at distance 0.
    const TrackSample& s0 = cl.front();
    MeshBuilder& m = chunks.At(s0.position);
    // Truncates to a whole number of squares and then stretches them to fill the width exactly. A
    // 10 m road gives 16 squares of 0.625 m.
    const int squares = std::max(4, static_cast<int>(s0.width / 0.6f));
    const float sq = s0.width / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k) {
            m.color = ((row + k) & 1) ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(0.97f, 0.97f, 0.97f, 1);
            const float x0 = -s0.width * 0.5f + static_cast<float>(k) * sq, x1 = x0 + sq;
            // Row 0 ends at the start position and row 1 begins there, so the chequered band
            // straddles distance 0.
            const float z0 = static_cast<float>(row) * sq - sq, z1 = z0 + sq;
            auto at = [&](float x, float z) {
                // Lifted slightly more than the 0.02 m of the edge lines, which run through here
                // too, so that the chequers lie on top of them.
                return s0.position + s0.right * x + s0.forward * z + s0.up * 0.025f;
            };
            m.Quad(at(x0, z0), at(x1, z0), at(x1, z1), at(x0, z1), s0.up);
        }
    // Grid boxes: a bar across in front of each slot and short side lines.
    const glm::mat3 g = glm::mat3_cast(t.grid.rotation);
    for (const glm::vec3& slot : t.grid.slots) {
        // Works in the grid's own frame, with x across and z ahead of the slot. All slots share
        // the one rotation, and its second column g[1] is the grid's up direction.
        auto at = [&](float x, float z) { return slot + g * glm::vec3(x, 0.03f, z); };
        MeshBuilder& b = chunks.At(slot);
        b.color = look.roadLine;
        b.Quad(at(-0.8f, 1.1f), at(0.8f, 1.1f), at(0.8f, 1.25f), at(-0.8f, 1.25f), g[1]);
        b.Quad(at(-0.8f, 0.2f), at(-0.65f, 0.2f), at(-0.65f, 1.1f), at(-0.8f, 1.1f), g[1]);
        b.Quad(at(0.65f, 0.2f), at(0.8f, 0.2f), at(0.8f, 1.1f), at(0.65f, 1.1f), g[1]);
    }
    // A gantry over the start line.
    const glm::vec3 fr = FlatRight(s0);
    const float half = s0.width * 0.5f + 1.0f;
    MeshBuilder& gb = chunks.At(s0.position);
    gb.color = glm::vec4(0.30f, 0.30f, 0.33f, 1);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 foot = s0.position + fr * (side * half);
        gb.Box(foot + glm::vec3(0, 4.4f, 0), glm::vec3(0.5f, 8.8f, 0.5f));
    }
    gb.Beam(s0.position - fr * half + glm::vec3(0, 8.6f, 0), s0.position + fr * half + glm::vec3(0, 8.6f, 0),
            1.2f, 0.3f, glm::vec3(0, 0, 1));
    gb.color = look.barrierStripe;
    gb.Beam(s0.position - fr * (half - 0.4f) + glm::vec3(0, 8.0f, 0),
            s0.position + fr * (half - 0.4f) + glm::vec3(0, 8.0f, 0), 0.6f, 0.35f, glm::vec3(0, 0, 1));
}

// --- the land beside the road: a shelf at road height, then a slope down to the ground (or
// up into walls), then a curtain down to the ground or the water ---

void AddLand(Chunks& chunks, const BakedTrack& t, const SampleIndex& index, const TrackLook& look,
             float groundY, float waterY) {
    const auto& cl = t.centreLine;
    const std::size_t n = cl.size();
    if (n < 3)
        return;
    // Distances are tried from near to far, and the first blocked one ends the search, so land
    // never jumps over another stretch of road to reach free space behind it.
    static constexpr float kProbe[] = {6.0f, 12.0f, 20.0f, 32.0f, 48.0f, 70.0f};
    for (int side : {-1, 1}) {
        // How far the land may reach out on this side at each sample.
        std::vector<float> reach(n, 0.0f);
        const bool seaSide = look.water && side < 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TrackSample& s = cl[i];
            const glm::vec3 fr = FlatRight(s) * static_cast<float>(side);
            const float outer = Outer(t, s, side);
            // Even where the nearest probe is blocked, 2 m of land remain, so the road edge still
            // has ground beside it.
            float r = 2.0f;
            for (float probe : kProbe) {
                if (seaSide && probe > 6.0f)
                    break;
                // Samples within 90 m along the track are ignored; otherwise the stretch of road
                // this land belongs to would block every probe.
                if (!index.Clear(s.position + fr * (outer + probe), s.distance, 90.0f, 3.0f,
                                 t.maxWidth * 0.5f + 8.0f))
                    break;
                r = probe;
            }
            reach[i] = r;
        }
        std::vector<float> smooth(reach);
        // Each sample takes the smallest reach among itself and its two neighbours. Reaches of 70,
        // 12 and 70 m become 12 in the middle, and the samples either side of it drop to 12 too,
        // so the land narrows before the tight spot.
        for (std::size_t i = 0; i < n; ++i)
            smooth[i] = std::min({reach[(i + n - 1) % n], reach[i], reach[(i + 1) % n]});
        // Fills the cross-section from the road outwards: road edge, end of the shelf, end of the
        // slope, foot of the curtain. It depends only on the sample, so neighbouring strips
        // compute the same points and meet without gaps.
        auto points = [&](std::size_t i, glm::vec3 out[4]) {
            const TrackSample& s = cl[i];
            const glm::vec3 fr = FlatRight(s) * static_cast<float>(side);
            const float outer = Outer(t, s, side);
            const glm::vec3 edge = s.position + s.right * (outer * static_cast<float>(side)) - s.up * 0.02f;
            const float r = smooth[i];
            const float shelf = std::min(r, seaSide ? 3.0f : 14.0f);
            out[0] = edge;
            out[1] = edge + fr * shelf;
            float y = out[1].y;
            const float slopeW = std::max(0.0f, r - shelf);
            // With terrain the land rises into walls and reaches its full height once the slope is
            // 30 m wide. A reach of 20 m leaves 6 m beyond the 14 m shelf, so only a fifth of the
            // height is used. Samples in the same group of three share one random factor.
            if (look.terrain > 0.0f)
                y += look.terrain * (0.6f + 0.4f * PropHash(static_cast<std::uint32_t>(i / 3), 5)) *
                     std::min(1.0f, slopeW / 30.0f);
            else
                y = std::max(y - slopeW / 1.6f, (look.water ? waterY : groundY) + 0.3f);
            out[2] = edge + fr * r;
            out[2].y = y;
            out[3] = out[2];
            out[3].y = look.water ? waterY - 0.5f : groundY - 0.2f;
        };
        // Every other sample is enough for the land (the barrier hides the seam at its edge).
        for (std::size_t i = 0; i < n; i += 2) {
            // Closes the loop for both even and odd counts. With 8 samples the last strip runs
            // from 6 to 0; with 7 it also runs from 6 to 0, as min(8, 7) % 7 is 0.
            const std::size_t j = std::min(i + 2, n) % n;
            glm::vec3 a[4], b[4];
            points(i, a);
            points(j, b);
            MeshBuilder& m = chunks.At(a[1]);
            const std::uint32_t seed = static_cast<std::uint32_t>(i * 2 + (side > 0));
            const glm::vec3 outwards = FlatRight(cl[i]) * static_cast<float>(side);
            m.color = Vary(look.ground, seed, 0.05f);
            m.Quad(a[0], b[0], b[1], a[1], glm::vec3(0, 1, 0));
            m.color = Vary(look.groundAlt, seed + 101, 0.08f);
            // The last argument is the side the slope should be seen from: terrain walls face back
            // to the road, while a falling slope faces up and away from it.
            m.Quad(a[1], b[1], b[2], a[2],
                   look.terrain > 0.0f ? -outwards + glm::vec3(0, 0.3f, 0)
                                       : outwards + glm::vec3(0, 1.0f, 0));
            m.color = Vary(look.groundAlt * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), seed + 202, 0.08f);
            m.Quad(a[2], b[2], b[3], a[3], outwards);
            if (look.terrain > 0.0f) { // the top of the walls, back to the ground beyond
                // Each end is pushed out along its own sample's right vector, so the wall top of
                // the next strip starts exactly where this one stops.
                glm::vec3 a4 = a[2] + outwards * 25.0f, b4 = b[2] + FlatRight(cl[j]) * (25.0f * side);
                m.Quad(a[2], b[2], b4, a4, glm::vec3(0, 1, 0));
            }
        }
    }
}

// --- far away: mountains, mesas, a volcano, islands or a skyline ---

void AddBackdrop(MeshBuilder& m, const TrackLook& look, const glm::vec3& centre, float radius, float groundY,
                 float waterY) {
    const std::string s = look.setting;
    const int count = 22;
    for (int i = 0; i < count; ++i) {
        // Each item is shifted at random only within its own 1/22 of the circle, which spreads the
        // backdrop all the way round without large empty gaps or regular spacing.
        const float a = 6.2831853f * (static_cast<float>(i) + PropHash(7, i)) / static_cast<float>(count);
        const float r = radius + 250.0f + 250.0f * PropHash(11, i);
        const glm::vec3 at(centre.x + std::cos(a) * r, groundY, centre.z + std::sin(a) * r);
        const float k = 0.6f + 0.8f * PropHash(13, i);
        if (s == "pine" || s == "valley") {
            m.color = s == "pine" ? glm::vec4(0.28f, 0.36f, 0.34f, 1) : glm::vec4(0.35f, 0.52f, 0.32f, 1);
            const float h = (s == "pine" ? 260.0f : 90.0f) * k;
            m.Cone(at, h * 1.3f, h, 6);
            if (s == "pine") {
                m.color = glm::vec4(0.95f, 0.96f, 0.98f, 1);
                // The snow cap starts at 72% of the height, where the mountain has narrowed to 28%
                // of its base radius, so the cap continues the same slope. The extra metre of
                // height lifts it clear of the rock.
                m.Cone(at + glm::vec3(0, h * 0.72f, 0), h * 1.3f * 0.28f, h * 0.28f + 1.0f, 6);
            }
        } else if (s == "canyon") {
            m.color = glm::vec4(0.78f, 0.40f, 0.22f, 1);
            m.Tapered(at, glm::vec2(90.0f, 70.0f) * k, glm::vec2(70.0f, 55.0f) * k, 120.0f * k);
            m.color = glm::vec4(0.88f, 0.55f, 0.32f, 1);
            m.Tapered(at + glm::vec3(0, 120.0f * k, 0), glm::vec2(70.0f, 55.0f) * k,
                      glm::vec2(60.0f, 45.0f) * k, 8.0f);
        } else if (s == "volcano") {
            m.color = glm::vec4(0.18f, 0.14f, 0.13f, 1);
            m.Cone(at, 200.0f * k, 90.0f * k, 6);
        } else if (s == "city" || s == "highway") {
            const float h = (s == "highway" ? 120.0f : 50.0f) * k;
            m.color = s == "highway" ? glm::vec4(0.12f, 0.12f, 0.18f, 1) : glm::vec4(0.70f, 0.62f, 0.55f, 1);
            m.Box(at + glm::vec3(0, h * 0.5f, 0), glm::vec3(40.0f, h, 40.0f));
            if (look.night) { // lit windows in rows
                m.color = glm::vec4(2.0f, 1.7f, 0.9f, 1);
                // The bands are 0.6 m wider than the tower and so stand out 0.3 m on each face. A
                // 120 m tower gets eight of them, at 10, 24 and so on up to 108 m.
                for (float y = 10.0f; y < h - 5.0f; y += 14.0f)
                    m.Box(at + glm::vec3(0, y, 0), glm::vec3(40.6f, 2.0f, 40.6f));
            }
        } else { // harbour, ridge: islands out at sea
            m.color = glm::vec4(0.40f, 0.52f, 0.35f, 1);
            m.Cone(glm::vec3(at.x, waterY, at.z), 160.0f * k, 70.0f * k, 7);
        }
    }
    if (s == "volcano") { // the volcano itself, smoking over the road
        const glm::vec3 at(centre.x + radius * 0.4f, groundY, centre.z + radius + 400.0f);
        m.color = glm::vec4(0.20f, 0.15f, 0.14f, 1);
        // The glowing disc starts at the flat top of the cone and is 10 m narrower, which leaves a
        // dark rim around it.
        m.Tapered(at, {700.0f, 700.0f}, {120.0f, 120.0f}, 520.0f);
        m.color = glm::vec4(3.0f, 1.0f, 0.25f, 1);
        m.Tapered(at + glm::vec3(0, 520.0f, 0), {110.0f, 110.0f}, {80.0f, 80.0f}, 6.0f);
    }
}

// RenderSettings is shared by the whole program, so these values replace those of the scene before
// and remain until something else sets them.
void SetSky(engine::World& world, const TrackLook& look) {
    engine::RenderSettings::skyZenithColor = look.skyZenith;
    engine::RenderSettings::skyHorizonColor = look.skyHorizon;
    engine::RenderSettings::skyGroundColor = look.water ? glm::vec4(0.10f, 0.30f, 0.50f, 1) : look.skyGround;
    engine::RenderSettings::ambientLight = look.ambient;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = look.fog;
    engine::RenderSettings::fogStartDistance = look.fogStart;
    engine::RenderSettings::fogEndDistance = look.fogEnd;
    // Takes over a light already in the world rather than adding a second sun, and turns it into a
    // directional one whatever it was before.
    engine::Light* sun = world.FindObjectOfType<engine::Light>();
    if (!sun)
        sun = &world.CreateObject("Sun").AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->color = look.sunColor;
    sun->intensity = look.sunIntensity;
    // Has to come before LookAt: seen from the origin, the point passed there lies exactly in the
    // direction of sunDirection.
    sun->transform().SetPosition(glm::vec3(0.0f));
    sun->transform().LookAt(glm::normalize(look.sunDirection));
}

// `y` is the absolute height of the quad. The height of `centre` cancels out: with centre.y = 10
// and y = -2 the offset is -12, which ends at -2.
std::shared_ptr<engine::Mesh> GroundQuad(const glm::vec3& centre, float half, float y, const glm::vec4& c) {
    MeshBuilder b;
    b.color = c;
    b.Quad(centre + glm::vec3(-half, y - centre.y, -half), centre + glm::vec3(half, y - centre.y, -half),
           centre + glm::vec3(half, y - centre.y, half), centre + glm::vec3(-half, y - centre.y, half),
           glm::vec3(0, 1, 0));
    return b.Build("Ground");
}

// --- posts and spectators close to the road: what streams past and tells the speed ---

void AddRoadside(Chunks& chunks, const BakedTrack& t) {
    static const glm::vec4 shirts[] = {{0.85f, 0.2f, 0.15f, 1}, {0.2f, 0.4f, 0.85f, 1},
                                       {0.95f, 0.8f, 0.2f, 1},  {0.2f, 0.65f, 0.3f, 1},
                                       {0.9f, 0.9f, 0.9f, 1},   {0.15f, 0.15f, 0.2f, 1}};
    for (const RoadsideSpot& spot : RoadsideSpots(t)) {
        MeshBuilder& m = chunks.At(spot.position);
        const glm::vec3 p = spot.position;
        if (spot.kind == RoadsideSpot::Kind::Post) {
            m.color = glm::vec4(0.92f, 0.92f, 0.9f, 1);
            m.Box(p + glm::vec3(0, 0.85f, 0), glm::vec3(0.22f, 1.7f, 0.22f));
            m.color = glm::vec4(1.0f, 0.45f, 0.1f, 1); // the reflector band
            m.Box(p + glm::vec3(0, 1.45f, 0), glm::vec3(0.25f, 0.24f, 0.25f));
            continue;
        }
        // A knot of five along the road, facing it.
        const float yaw = glm::radians(spot.yaw);
        // Level direction at right angles to the way the group faces. For a yaw of 0 they face +Z
        // and stand in a row along X, at -2.2, -1.1, 0, 1.1 and 2.2 m from the spot.
        const glm::vec3 along(std::cos(yaw), 0.0f, -std::sin(yaw));
        for (int k = 0; k < 5; ++k) {
            // Unsigned arithmetic wraps round by definition, so the overflow is harmless and
            // repeatable. Height and shirt are taken from different bits, so the two are not tied
            // together.
            const std::uint32_t h = spot.seed * 2246822519u + static_cast<std::uint32_t>(k) * 3266489917u;
            const float height = 1.6f + 0.25f * static_cast<float>((h >> 8) % 100) / 100.0f;
            const glm::vec3 foot = p + along * (1.1f * (static_cast<float>(k) - 2.0f));
            m.color = shirts[(h >> 16) % 6];
            m.Box(foot + glm::vec3(0, height * 0.37f, 0), glm::vec3(0.48f, height * 0.74f, 0.32f));
            m.color = glm::vec4(0.86f, 0.68f, 0.55f, 1);
            m.Box(foot + glm::vec3(0, height * 0.86f, 0), glm::vec3(0.24f, 0.26f, 0.24f));
        }
    }
}

} // namespace

void BuildTrackScenery(engine::World& world, const BakedTrack& track) {
    const TrackLook& look = LookForScene(track.scene);
    // Done before the check for an empty centre line, so a track without samples still gets its
    // sky and sun, plus an empty root.
    SetSky(world, look);
    engine::GameObject& root = world.CreateObject("TrackScenery");
    if (track.centreLine.empty())
        return;

    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const TrackSample& s : track.centreLine) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = 0.5f * glm::length(glm::vec2(hi.x - lo.x, hi.z - lo.z));
    // Both levels are measured from the lowest road sample, which keeps the base plane below the
    // centre line everywhere on the track.
    const float groundY = lo.y - 0.3f;
    const float waterY = lo.y - look.waterDrop;

    // One material serves the squares, ground, backdrop and police cars; their colours come from
    // the builders. A change to this material therefore shows on all of them.
    auto paint = engine::Material::Create("Lit", "TrackScenery");
    const SampleIndex index(track);
    Chunks chunks;
    AddTrackMesh(chunks, track.road, track, index, look, 0);
    AddTrackMesh(chunks, track.verge, track, index, look, 1);
    AddTrackMesh(chunks, track.runoff, track, index, look, 2);
    AddTrackMesh(chunks, track.barrier, track, index, look, 3);
    AddKerbs(chunks, track, look);
    AddMarkings(chunks, track, look);
    AddLand(chunks, track, index, look, groundY, waterY);

    // Props along the line; billboards become objects of their own (they turn to the camera).
    std::vector<const SceneryItem*> billboards;
    MeshBuilder pools; // lamp light on the road at night, one additive mesh for the track
    for (std::size_t i = 0; i < track.scenery.size(); ++i) {
        const SceneryItem& item = track.scenery[i];
        if (item.kind == "billboard") {
            billboards.push_back(&item);
            continue;
        }
        // The seed comes from the item's place in the list, so reordering the scenery changes how
        // props vary.
        AddProp(chunks.At(item.position), item.kind, item.position, item.yaw, item.scale, look,
                static_cast<std::uint32_t>(i * 7919u + 13u));
        if (look.night && item.kind == "lamp") {
            const glm::vec3 towardRoad(std::sin(glm::radians(item.yaw)), 0.0f,
                                       std::cos(glm::radians(item.yaw)));
            // The pool of light lies 7 m in front of the lamp, the way its yaw points, as a level
            // 12 m square just above the height of the lamp's foot.
            const glm::vec3 c = item.position + towardRoad * 7.0f + glm::vec3(0, 0.08f, 0);
            const glm::vec3 side(towardRoad.z, 0.0f, -towardRoad.x);
            const float r = 6.0f;
            pools.color = glm::vec4(0.55f, 0.45f, 0.28f, 1.0f);
            pools.Quad(c - side * r - towardRoad * r, c - side * r + towardRoad * r,
                       c + side * r + towardRoad * r, c + side * r - towardRoad * r, glm::vec3(0, 1, 0));
        }
    }
    AddRoadside(chunks, track);
    // Corner boards where a warning starts, on the outside of the corner, facing the riders.
    Waypoint::SIGN previous = Waypoint::SIGN::None;
    for (const BakedWaypoint& w : track.waypoints) {
        // Only a change of sign puts up a board. The run None, MildLeft, MildLeft, None, MildLeft
        // gives two boards, and a change from MildLeft to SharpLeft adds another. Starting from
        // None lets a warning on the very first waypoint count.
        if (w.sign != previous && w.sign != Waypoint::SIGN::None) {
            const TrackSample& s = track.centreLine[static_cast<std::size_t>(index.Nearest(w.position))];
            const bool right = w.sign == Waypoint::SIGN::SharpRight || w.sign == Waypoint::SIGN::MildRight;
            const bool sharp = w.sign == Waypoint::SIGN::SharpRight || w.sign == Waypoint::SIGN::SharpLeft;
            // The outside of a right-hand corner is the left of the road, hence -1.
            const int side = right ? -1 : 1;
            const glm::vec3 at =
                s.position + FlatRight(s) * (static_cast<float>(side) * (Outer(track, s, side) + 1.5f));
            AddCornerSign(chunks.At(at), at, Yaw(s.forward), right, sharp);
        }
        previous = w.sign;
    }

    auto& culler = root.AddComponent<SceneryCuller>();
    // The same distance as the render fog, so that squares are not switched off while they can
    // still be seen through it. Change the two together.
    culler.FogEnd = look.fogEnd;
    for (auto& [key, builder] : chunks.cells) {
        if (builder.empty())
            continue;
        engine::GameObject& go = world.CreateObject(
            "Scenery " + std::to_string(key.first) + "," + std::to_string(key.second), &root);
        auto& r = go.AddComponent<engine::MeshRenderer>(builder.Build("TrackScenery"), paint);
        const glm::vec4 sphere = r.worldBoundingSphere();
        // The culler gets a raw pointer and a sphere measured once, here. The squares must
        // therefore stay where they are, and a renderer must not be removed while the culler still
        // lists it.
        culler.Squares.push_back({&r, glm::vec3(sphere), sphere.w});
    }

    if (!pools.empty()) {
        auto glow = std::make_shared<engine::Material>(engine::ParticleSystem::DefaultShader(), "LampPools");
        glow->SetMainTexture(engine::ParticleSystem::SoftSpot());
        glow->SetFloat("_Additive", 1.0f);
        glow->state.blend = engine::BlendMode::Additive;
        // Light only adds to what is already drawn, so it must not write depth and hide things
        // behind it. The polygon offset keeps the pools from flickering against the road just
        // below them.
        glow->state.depthWrite = false;
        glow->state.polygonOffset = true;
        glow->state.cull = engine::CullMode::Off;
        glow->state.renderQueue = engine::RenderQueue::Transparent - 10;
        world.CreateObject("LampPools", &root)
            .AddComponent<engine::MeshRenderer>(pools.Build("LampPools"), glow);
    }

    // Ground or sea under it all, and the far backdrop.
    {
        engine::GameObject& go = world.CreateObject(look.water ? "Sea" : "Ground", &root);
        const glm::vec4 c = look.water ? glm::vec4(0.08f, 0.32f, 0.52f, 1) : look.ground;
        // Reaches 3000 m past the track's radius, while backdrop items are centred at most 500 m
        // past it, so they all have ground or sea beneath them.
        go.AddComponent<engine::MeshRenderer>(
            GroundQuad(centre, radius + 3000.0f, look.water ? waterY : groundY, c), paint);
        MeshBuilder far;
        AddBackdrop(far, look, centre, radius, groundY, waterY);
        engine::GameObject& bd = world.CreateObject("Backdrop", &root);
        bd.AddComponent<engine::MeshRenderer>(far.Build("Backdrop"), paint);
    }

    // Billboards: tagged for the camera module to turn them; pivot at the foot, picture on +Z
    // (facing the road until they are turned to the camera).
    std::array<std::shared_ptr<engine::Material>, AdCount> ads;
    // One material per advert, shared by every billboard that shows it.
    for (int i = 0; i < AdCount; ++i) {
        ads[static_cast<std::size_t>(i)] = engine::Material::Create("Lit", "Billboard");
        ads[static_cast<std::size_t>(i)]->SetMainTexture(AdTexture(i));
    }
    for (const SceneryItem* item : billboards) {
        // Negative indices become 0, and the % below wraps large ones, so an index equal to
        // AdCount shows advert 0. The object's name keeps the number from before wrapping.
        const int n = std::max(0, item->billboardIndex);
        engine::GameObject& go = world.CreateObject("Billboard " + std::to_string(n), &root);
        go.SetTag("Billboard");
        go.transform().SetPosition(item->position);
        go.transform().SetRotation(glm::angleAxis(glm::radians(item->yaw), glm::vec3(0, 1, 0)));
        go.transform().SetLocalScale(glm::vec3(std::max(0.5f, item->scale)));
        go.AddComponent<engine::MeshRenderer>(BillboardMesh(), ads[static_cast<std::size_t>(n % AdCount)]);
    }

    // Police cars with flashing bars: one just past the start, one half-way round.
    auto red = engine::Material::Create("Unlit", "PoliceRed");
    red->SetColor(glm::vec4(1.0f, 0.08f, 0.05f, 1));
    auto blue = engine::Material::Create("Unlit", "PoliceBlue");
    blue->SetColor(glm::vec4(0.1f, 0.3f, 1.0f, 1));
    // Lamp and car meshes are built once around the origin and shared by both cars; each object's
    // transform puts them in place.
    MeshBuilder lamp;
    lamp.Box(glm::vec3(0), glm::vec3(0.4f, 0.2f, 0.3f));
    const auto lampMesh = lamp.Build("PoliceLamp");
    MeshBuilder body;
    AddPoliceCar(body, glm::vec3(0), 0.0f);
    const auto carMesh = body.Build("PoliceCar");
    int car = 0;
    for (float along : {40.0f, track.length * 0.5f}) {
        // Ends on the last sample in the list whose distance does not exceed `along`. Starting
        // from the first sample means there is always one to use, and on a track shorter than 40 m
        // the first car simply stands at the final sample.
        const TrackSample* s = &track.centreLine.front();
        for (const TrackSample& c : track.centreLine)
            if (c.distance <= along)
                s = &c;
        // On the right, 3.5 m beyond the barrier or run-off, and turned 25 degrees from the
        // direction of the road.
        const glm::vec3 at = s->position + FlatRight(*s) * (Outer(track, *s, 1) + 3.5f);
        const float yaw = Yaw(s->forward) + 25.0f;
        engine::GameObject& go = world.CreateObject("PoliceCar " + std::to_string(car), &root);
        go.transform().SetPosition(at);
        go.transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        go.AddComponent<engine::MeshRenderer>(carMesh, paint);
        auto& lights = go.AddComponent<PoliceLights>();
        engine::GameObject& r = world.CreateObject("Red", &go);
        r.transform().SetLocalPosition(glm::vec3(-0.3f, 1.72f, -0.2f));
        r.AddComponent<engine::MeshRenderer>(lampMesh, red);
        engine::GameObject& b = world.CreateObject("Blue", &go);
        b.transform().SetLocalPosition(glm::vec3(0.3f, 1.72f, -0.2f));
        b.AddComponent<engine::MeshRenderer>(lampMesh, blue);
        lights.Red = &r;
        lights.Blue = &b;
        // The second car gets 0.17 and the first 0, so their lights do not run in step.
        lights.Phase = 0.17f * static_cast<float>(car);
        // Begins with only the red lamp showing. The lamps are children of the car, so they follow
        // its position and rotation.
        b.SetActive(false);
        ++car;
    }
}
