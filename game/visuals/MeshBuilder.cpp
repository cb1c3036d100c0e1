/*
 * Turns simple shapes into lists of flat-shaded triangles. Every shape ends in Triangle, mostly by
 * way of Quad, and that is the one place where the matrix, uvRect and colour are applied and the
 * arrays grow. The shapes pass a rough outward direction with their faces, often the face's middle
 * minus the shape's middle, so the corner order in their loops need not be right. Build copies
 * what has been gathered into a mesh and leaves it in the builder until Clear.
 */
#include "game/visuals/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTau = 6.2831853f;

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}
// w = 0 leaves out the matrix's translation, which must not bend a direction.
glm::vec3 ApplyDir(const glm::mat4& m, const glm::vec3& d) {
    return glm::vec3(m * glm::vec4(d, 0.0f));
}

// Repeatable noise from 0 to 1, both ends included: the same seed and index give the same value.
// The low 24 bits are used because a float holds them exactly; the unsigned products wrap by
// design.
float Hash(std::uint32_t seed, std::uint32_t i) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

} // namespace

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward, glm::vec2 ua,
                           glm::vec2 ub, glm::vec2 uc) {
    a = Apply(transform, a);
    b = Apply(transform, b);
    c = Apply(transform, c);
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The cross product's length is twice the area. A collapsed triangle is dropped before
    // anything is stored, which avoids a division by zero and lets shapes shrink an edge to a
    // point; triangleCount can then be lower than the shape suggests.
    if (len < 1e-9f)
        return;
    n /= len;
    // Tested after the transform, so a mirroring matrix, which reverses the corner order, is put
    // right as well. Only the sign counts, so `outward` needs no unit length.
    if (glm::dot(outward, outward) > 0.0f && glm::dot(n, ApplyDir(transform, outward)) < 0.0f) {
        std::swap(b, c);
        // The texture coordinates move with their corners, or the picture would be twisted on
        // turned faces.
        std::swap(ub, uc);
        n = -n;
    }
    // With uvRect (0.5, 0, 1, 1) a u of 0.2 lands at 0.5 + 0.2 * 0.5 = 0.6.
    const glm::vec2 lo(uvRect.x, uvRect.y), span(uvRect.z - uvRect.x, uvRect.w - uvRect.y);
    ua = lo + ua * span;
    ub = lo + ub * span;
    uc = lo + uc * span;
    // Taken before the inserts, so it is the index of the first new vertex. The four vertex arrays
    // must grow together, since one index reads them all.
    const auto base = static_cast<std::uint32_t>(m_pos.size());
    m_pos.insert(m_pos.end(), {a, b, c});
    m_nrm.insert(m_nrm.end(), {n, n, n});
    m_uv.insert(m_uv.end(), {ua, ub, uc});
    m_col.insert(m_col.end(), {color, color, color});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& outward) {
    glm::vec3 out = outward;
    // Without a hint, the first half's normal serves both halves, so they face the same way.
    if (glm::dot(out, out) == 0.0f)
        out = glm::cross(b - a, c - a);
    // Split along a-c. The picture's corners are a (0,0), b (0,1), c (1,1), d (1,0), so a to b
    // runs along v and a to d along u.
    Triangle(a, b, c, out, {0, 0}, {0, 1}, {1, 1});
    Triangle(a, c, d, out, {0, 0}, {1, 1}, {1, 0});
}

void MeshBuilder::Box(const glm::vec3& centre, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // Tapered builds upward from its base, so the centre is lowered by half the height.
    Tapered(centre - glm::vec3(0, h.y, 0), {h.x, h.z}, {h.x, h.z}, size.y);
}

void MeshBuilder::Tapered(const glm::vec3& base, glm::vec2 bh, glm::vec2 th, float height, float topShiftZ) {
    glm::vec3 lo[4], hi[4];
    // The signs walk round the rectangle, so corners i and i + 1 always share an edge.
    const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        lo[i] = base + glm::vec3(sx[i] * bh.x, 0, sz[i] * bh.y);
        hi[i] = base + glm::vec3(sx[i] * th.x, height, sz[i] * th.y + topShiftZ);
    }
    // Moved by half the top's shift to stay in the middle of a leaning box; the side faces take
    // their outward direction from it.
    const glm::vec3 mid = base + glm::vec3(0, height * 0.5f, topShiftZ * 0.5f);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const glm::vec3 faceMid = (lo[i] + lo[j] + hi[i] + hi[j]) * 0.25f;
        Quad(lo[i], lo[j], hi[j], hi[i], faceMid - mid);
    }
    Quad(hi[0], hi[1], hi[2], hi[3], glm::vec3(0, 1, 0));
    Quad(lo[0], lo[1], lo[2], lo[3], glm::vec3(0, -1, 0));
}

void MeshBuilder::Cylinder(const glm::vec3& centre, int axis, float r, float len, int sides) {
    sides = std::max(3, sides);
    // The two axes across the cylinder, in cyclic order: axis 1 (y) gives u = 2 (z) and v = 0 (x).
    // `axis` indexes vectors directly and must be 0 to 2.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    auto at = [&](int i, float s) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        glm::vec3 p = centre;
        p[u] += std::cos(a) * r;
        p[v] += std::sin(a) * r;
        p[axis] += s * len * 0.5f;
        return p;
    };
    glm::vec3 ax(0.0f);
    ax[axis] = 1.0f;
    const glm::vec3 c0 = centre - ax * (len * 0.5f), c1 = centre + ax * (len * 0.5f);
    for (int i = 0; i < sides; ++i) {
        // The last side asks for i + 1 = sides, a full turn, which closes the ring onto its first
        // edge.
        const glm::vec3 a0 = at(i, -1), a1 = at(i + 1, -1), b0 = at(i, 1), b1 = at(i + 1, 1);
        const glm::vec3 faceMid = (a0 + a1 + b0 + b1) * 0.25f;
        Quad(a0, a1, b1, b0, faceMid - centre);
        Triangle(c0, a0, a1, -ax);
        Triangle(c1, b0, b1, ax);
    }
}

void MeshBuilder::Torus(const glm::vec3& centre, float outer, float inner, float width, int sides) {
    sides = std::max(3, sides);
    const float hw = width * 0.5f;
    auto ring = [&](int i, float r, float x) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        return centre + glm::vec3(x, std::cos(a) * r, std::sin(a) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 o0 = ring(i, outer, -hw * 0.7f), o1 = ring(i + 1, outer, -hw * 0.7f);
        const glm::vec3 p0 = ring(i, outer, hw * 0.7f), p1 = ring(i + 1, outer, hw * 0.7f);
        const glm::vec3 s0 = ring(i, outer - (outer - inner) * 0.3f, -hw),
                        s1 = ring(i + 1, outer - (outer - inner) * 0.3f, -hw);
        const glm::vec3 t0 = ring(i, outer - (outer - inner) * 0.3f, hw),
                        t1 = ring(i + 1, outer - (outer - inner) * 0.3f, hw);
        const glm::vec3 i0 = ring(i, inner, -hw), i1 = ring(i + 1, inner, -hw);
        const glm::vec3 j0 = ring(i, inner, hw), j1 = ring(i + 1, inner, hw);
        const glm::vec3 radial = (o0 + o1) * 0.5f - centre;
        // o0 and o1 lie on the tread's left edge, so x is cleared to get the purely radial
        // direction; the shoulders then lean it to their own side.
        const glm::vec3 rad(0, radial.y, radial.z);
        Quad(o0, o1, p1, p0, rad);                           // tread
        Quad(s0, s1, o1, o0, rad + glm::vec3(-outer, 0, 0)); // shoulders
        Quad(p0, p1, t1, t0, rad + glm::vec3(outer, 0, 0));
        Quad(i0, i1, s1, s0, glm::vec3(-1, 0, 0)); // side walls
        Quad(j0, j1, t1, t0, glm::vec3(1, 0, 0));
    }
}

void MeshBuilder::Cone(const glm::vec3& base, float r, float h, int sides) {
    sides = std::max(3, sides);
    const glm::vec3 tip = base + glm::vec3(0, h, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0) * r, 0, std::sin(a0) * r);
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1) * r, 0, std::sin(a1) * r);
        // (r, r * r / h) is at right angles to the slant (r, -h), so it points straight out of the
        // side; the lower bound on h avoids dividing by zero for a flat cone.
        Triangle(p0, p1, tip, (p0 + p1) * 0.5f - base + glm::vec3(0, r * r / std::max(h, 1e-3f), 0));
        Triangle(base, p0, p1, glm::vec3(0, -1, 0));
    }
}

void MeshBuilder::Ball(const glm::vec3& centre, const glm::vec3& radii, int detail, float jitter,
                       std::uint32_t seed) {
    std::vector<glm::vec3> tris = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {0, 0, 1},  {0, 1, 0},  {-1, 0, 0},
                                   {-1, 0, 0}, {0, 1, 0},  {0, 0, -1}, {0, 0, -1}, {0, 1, 0},  {1, 0, 0},
                                   {1, 0, 0},  {0, 0, 1},  {0, -1, 0}, {0, 0, 1},  {-1, 0, 0}, {0, -1, 0},
                                   {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0},  {0, -1, 0}};
    for (int d = 0; d < detail; ++d) {
        // Each pass cuts a triangle into four, with the edge middles pushed out to the unit
        // sphere, so the count is 8, 32, 128 and so on; the cost grows fourfold with each step of
        // `detail`.
        std::vector<glm::vec3> next;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c),
                            ca = glm::normalize(c + a);
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        tris.swap(next);
    }
    auto place = [&](const glm::vec3& unit) {
        float k = 1.0f;
        if (jitter > 0.0f) {
            // The same direction always gets the same bump, so shared corners stay joined.
            const auto q = [](float f) {
                // Rounding to thousandths absorbs tiny float differences in a shared corner;
                // adding 4096 turns -1000..1000 into the positive range 3096..5096.
                return static_cast<std::uint32_t>(std::lround(f * 1000.0f) + 4096);
            };
            const std::uint32_t key = q(unit.x) * 73856093u ^ q(unit.y) * 19349663u ^ q(unit.z) * 83492791u;
            // The hash is spread to -1..1, so a jitter of 0.2 scales a corner by 0.8 to 1.2.
            k = 1.0f + (Hash(seed, key) * 2.0f - 1.0f) * jitter;
        }
        return centre + unit * radii * k;
    };
    auto sphereUv = [](const glm::vec3& d) {
        // The back (-z) gets u = 0.5 and the seam falls at the front (+z), where u jumps between 0
        // and 1. The clamp keeps asin defined when rounding takes y just past 1.
        return glm::vec2(0.5f + std::atan2(d.x, -d.z) / kTau,
                         0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / 3.1415927f);
    };
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const glm::vec3 a = place(tris[i]), b = place(tris[i + 1]), c = place(tris[i + 2]);
        if (sphericalUV) {
            glm::vec2 ua = sphereUv(tris[i]), ub = sphereUv(tris[i + 1]), uc = sphereUv(tris[i + 2]);
            // Keep a face that straddles the seam on one side of it.
            const float umax = std::max({ua.x, ub.x, uc.x});
            // (moving the far corners to u = 1: the seam lies in one colour band of the picture)
            for (glm::vec2* u : {&ua, &ub, &uc})
                if (umax - u->x > 0.5f)
                    u->x = 1.0f;
            Triangle(a, b, c, (a + b + c) / 3.0f - centre, ua, ub, uc);
        } else {
            Triangle(a, b, c, (a + b + c) / 3.0f - centre);
        }
    }
}

// The caps are fans around the average of the corners, which lies inside a convex outline. The
// outline may run either way round, but x0 must be less than x1, because the cap at x0 is always
// faced towards -x.
void MeshBuilder::ExtrudeX(const std::vector<glm::vec2>& outline, float x0, float x1) {
    const std::size_t n = outline.size();
    if (n < 3)
        return;
    glm::vec2 mid(0.0f);
    for (const auto& p : outline)
        mid += p;
    mid /= static_cast<float>(n);
    const glm::vec3 centre((x0 + x1) * 0.5f, mid.y, mid.x);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        const glm::vec3 a0(x0, a.y, a.x), b0(x0, b.y, b.x), a1(x1, a.y, a.x), b1(x1, b.y, b.x);
        const glm::vec3 faceMid = (a0 + b0 + a1 + b1) * 0.25f;
        Quad(a0, b0, b1, a1, glm::vec3(0, faceMid.y - centre.y, faceMid.z - centre.z));
        Triangle(glm::vec3(x0, mid.y, mid.x), a0, b0, glm::vec3(-1, 0, 0));
        Triangle(glm::vec3(x1, mid.y, mid.x), a1, b1, glm::vec3(1, 0, 0));
    }
}

void MeshBuilder::Beam(const glm::vec3& a, const glm::vec3& b, float w, float h, const glm::vec3& up) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-6f)
        return;
    const glm::vec3 z = d / len;
    glm::vec3 x = glm::cross(up, z);
    // `up` runs along the beam, so it gives no sideways axis and x is used in its place: a
    // vertical beam with the default `up` gets its width along z.
    if (glm::length(x) < 1e-4f)
        x = glm::cross(glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    const glm::mat4 saved = transform;
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(a, 1);
    // The beam's own frame (z from a to b, origin at a) applies first, then the caller's matrix,
    // which is put back after the box.
    transform = saved * m;
    Box(glm::vec3(0, 0, len * 0.5f), glm::vec3(w, h, len));
    transform = saved;
}

// Leaves the builder unchanged, so a later Build gives a separate mesh with the same triangles
// plus those added since.
std::shared_ptr<engine::Mesh> MeshBuilder::Build(const char* name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(m_pos);
    mesh->SetNormals(m_nrm);
    mesh->SetUVs(m_uv);
    mesh->SetColors(m_col);
    mesh->SetTriangles(m_indices);
    return mesh;
}

// Only the geometry goes; transform, color, uvRect and sphericalUV keep their values for the next
// shape.
void MeshBuilder::Clear() {
    m_pos.clear();
    m_nrm.clear();
    m_uv.clear();
    m_col.clear();
    m_indices.clear();
}
