/*
 * Builds boxes, planes and quads out of flat rectangles. The makers list four corners and uvs per
 * face and pass them to AddQuad(), which appends them to the position, normal, uv and index lists;
 * Finish() then moves the lists into a new Mesh. Faces share no vertices, so each keeps its own
 * normal and uvs. Corners may go round a face in either direction, because AddQuad() works out the
 * winding from the normal.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Adds the quad a-b-c-d (in order around it) as two triangles facing `normal`, whatever
// the order the corners were listed in.
void AddQuad(std::vector<glm::vec3>& pos, std::vector<glm::vec3>& nrm, std::vector<glm::vec2>& uv,
             std::vector<std::uint32_t>& idx, const glm::vec3 corners[4], const glm::vec2 cornerUv[4],
             const glm::vec3& normal) {
    // Index of the first new corner, taken before the pushes below: with 8 vertices already
    // stored, this quad uses 8 to 11.
    const auto base = static_cast<std::uint32_t>(pos.size());
    for (int i = 0; i < 4; ++i) {
        pos.push_back(corners[i]);
        nrm.push_back(normal);
        uv.push_back(cornerUv[i]);
    }
    // Clockwise seen from the front: the formula cross(b - a, c - a) points along the normal.
    const bool keep = glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), normal) > 0.0f;
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    // Swaps the last two corners of both triangles, which turns them over but keeps the same a-c
    // diagonal.
    const std::uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i)
        idx.push_back(base + (keep ? order[i] : flipped[i]));
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<glm::vec3> pos, std::vector<glm::vec3> nrm,
                             std::vector<glm::vec2> uv, std::vector<std::uint32_t> idx) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> MakeBox(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // The two axes across the face: Y and Z when the axis is X. From the first corner the
            // list runs along Z, then Y, and Z cross Y is -X, so AddQuad() flips the +X face and
            // keeps the -X one.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 c[4];
            const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = sign * h[axis];
                c[i][u] = su[i] * h[u];
                c[i][v] = sv[i] * h[v];
            }
            AddQuad(pos, nrm, uv, idx, c, uvs, n);
        }
    return Finish("Box", std::move(pos), std::move(nrm), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> MakePlane(const glm::vec2& size, int segments) {
    // Zero or negative counts become 1, which keeps the divisions below valid.
    segments = std::max(1, segments);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    const float sx = size.x / segments, sz = size.y / segments;
    for (int j = 0; j < segments; ++j)
        for (int i = 0; i < segments; ++i) {
            // A size of 10 with 2 segments gives 5 m cells starting at -5 and 0, with uvs starting
            // at 0 and 0.5. size.y runs along Z.
            const float x0 = -size.x * 0.5f + i * sx, z0 = -size.y * 0.5f + j * sz;
            const glm::vec3 c[4] = {{x0, 0, z0}, {x0, 0, z0 + sz}, {x0 + sx, 0, z0 + sz}, {x0 + sx, 0, z0}};
            const float u0 = float(i) / segments, v0 = float(j) / segments, d = 1.0f / segments;
            const glm::vec2 uvs[4] = {{u0, v0}, {u0, v0 + d}, {u0 + d, v0 + d}, {u0 + d, v0}};
            AddQuad(pos, nrm, uv, idx, c, uvs, glm::vec3(0, 1, 0));
        }
    return Finish("Plane", std::move(pos), std::move(nrm), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> MakeQuad(const glm::vec2& size) {
    const glm::vec2 h = size * 0.5f;
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    const glm::vec3 c[4] = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    AddQuad(pos, nrm, uv, idx, c, uvs, glm::vec3(0, 0, -1));
    return Finish("Quad", std::move(pos), std::move(nrm), std::move(uv), std::move(idx));
}

} // namespace engine
