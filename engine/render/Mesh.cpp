/*
 * Holds mesh data in CPU arrays and mirrors it into one interleaved vertex buffer and one index
 * buffer. Setters replace an array and raise m_dirty; Bind then uploads everything at the next
 * draw. Set positions before triangles, because SetTriangles checks indices against the current
 * vertex count. GL names are tied to a context generation, so a mesh is uploaded again after the
 * context has been replaced.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/Gl.h"

namespace engine {

namespace {

// Interleaved vertex as the shaders read it (attribute locations 0..3).
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

const std::vector<std::uint32_t> kNoIndices;

} // namespace

Mesh::~Mesh() {
    // Names from an earlier context must not be deleted: the same numbers may belong to other
    // objects in the current one.
    if (m_vao && gl::IsCurrent(m_generation)) {
        gl::DeleteVertexArrays(1, &m_vao);
        gl::DeleteBuffers(1, &m_vbo);
        gl::DeleteBuffers(1, &m_ibo);
    }
}

void Mesh::SetVertices(std::vector<glm::vec3> positions) {
    m_positions = std::move(positions);
    RecalculateBounds();
    m_dirty = true;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    m_normals = std::move(normals);
    m_dirty = true;
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    m_uvs = std::move(uvs);
    m_dirty = true;
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    m_colors = std::move(colors);
    m_dirty = true;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    // Tested before the cast to size_t below, which would turn -1 into a huge index.
    if (submesh < 0)
        throw std::invalid_argument("sub-mesh index must not be negative");
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh \"" + m_name + "\": index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= m_positions.size())
            throw std::invalid_argument("mesh \"" + m_name + "\": index " + std::to_string(i) +
                                        " out of range (vertex count " + std::to_string(m_positions.size()) +
                                        ")");
    // All checks are done by now, so a throw leaves the mesh as it was. Skipped sub-meshes are
    // created empty: setting 2 on a new mesh also adds 0 and 1.
    if (static_cast<std::size_t>(submesh) >= m_submeshes.size())
        m_submeshes.resize(submesh + 1);
    m_submeshes[submesh] = std::move(indices);
    m_dirty = true;
}

// An index out of range gives a shared empty list, so callers can loop over the result unchecked.
// Adding sub-meshes may invalidate a reference returned earlier.
const std::vector<std::uint32_t>& Mesh::triangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount())
        return kNoIndices;
    return m_submeshes[submesh];
}

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : m_submeshes)
        n += s.size() / 3;
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(m_positions.size(), glm::vec3(0.0f));
    for (const auto& s : m_submeshes)
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const glm::vec3& a = m_positions[s[t]];
            // The cross product's length is twice the triangle's area, so summing it unnormalised
            // gives large faces more weight. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1), towards
            // the viewer who sees that order as clockwise.
            const glm::vec3 face = glm::cross(m_positions[s[t + 1]] - a, m_positions[s[t + 2]] - a);
            n[s[t]] += face;
            n[s[t + 1]] += face;
            n[s[t + 2]] += face;
        }
    for (auto& v : n) {
        const float len = glm::length(v);
        // Vertices with no triangle, or with faces that cancel out, have no direction; dividing by
        // their near-zero length would give unusable values.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    SetNormals(std::move(n));
}

void Mesh::RecalculateBounds() {
    if (m_positions.empty()) {
        m_bounds = {};
        return;
    }
    // Starts from a real vertex, not zero, or the box would always include the origin. With x from
    // -1 to 3, the centre is 1 and the extent 2.
    glm::vec3 lo = m_positions.front(), hi = lo;
    for (const auto& p : m_positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    m_bounds.center = (lo + hi) * 0.5f;
    m_bounds.extents = (hi - lo) * 0.5f;
}

std::size_t Mesh::indexOffsetBytes(int submesh) const {
    std::size_t n = 0;
    // Sums the lists in the order Upload joins them. With 6 and 3 indices in front, sub-mesh 2
    // starts at 9 * 4 = 36 bytes.
    for (int i = 0; i < submesh && i < subMeshCount(); ++i)
        n += m_submeshes[i].size();
    return n * sizeof(std::uint32_t);
}

void Mesh::Upload() {
    if (!gl::IsCurrent(m_generation)) {
        gl::GenVertexArrays(1, &m_vao);
        gl::GenBuffers(1, &m_vbo);
        gl::GenBuffers(1, &m_ibo);
        m_generation = gl::ContextGeneration();
        // The vertex array has to be bound first, as it records the attribute setup that follows.
        // Each attribute also remembers the buffer bound to GL_ARRAY_BUFFER at that moment.
        gl::BindVertexArray(m_vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, m_vbo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo); // recorded in the vertex array
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
        gl::EnableVertexAttribArray(3);
        gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    } else {
        gl::BindVertexArray(m_vao);
        // The vertex array does not restore GL_ARRAY_BUFFER, so it is bound by hand for the
        // BufferData call; the index buffer comes back with the array.
        gl::BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    }
    std::vector<GpuVertex> v(m_positions.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].position = m_positions[i];
        v[i].normal = i < m_normals.size() ? m_normals[i] : glm::vec3(0, 1, 0);
        v[i].uv = i < m_uvs.size() ? m_uvs[i] : glm::vec2(0.0f);
        v[i].color = i < m_colors.size() ? m_colors[i] : glm::vec4(1.0f);
    }
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(),
                   GL_STATIC_DRAW);
    std::vector<std::uint32_t> all;
    all.reserve(triangleCount() * 3);
    for (const auto& s : m_submeshes)
        all.insert(all.end(), s.begin(), s.end());
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
                   all.data(), GL_STATIC_DRAW);
    m_dirty = false;
}

void Mesh::Bind() {
    // After a context change the data must be sent again even if it is not dirty.
    if (m_dirty || !gl::IsCurrent(m_generation))
        Upload();
    else
        gl::BindVertexArray(m_vao);
}

} // namespace engine
