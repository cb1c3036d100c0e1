// Triangle geometry: vertex positions, normals, texture coordinates and colours, and
// one index list per sub-mesh (a renderer draws sub-mesh i with its material i).
// Positions in metres in the object's local space. Front faces wind clockwise as seen
// from in front of them (the left-handed convention of the scene).
//
// The arrays live on the CPU; the GPU buffers are (re)made on first draw after a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box, in the mesh's local space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half sizes
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

class Mesh {
public:
    explicit Mesh(std::string name = {}) : m_name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return m_name; }

    // Missing normals default to +Y, missing uvs to (0, 0), missing colours to white;
    // arrays longer than the positions are cut.
    void SetVertices(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUVs(std::vector<glm::vec2> uvs);
    void SetColors(std::vector<glm::vec4> colors);
    // Three indices per triangle, each below vertexCount() (std::invalid_argument
    // otherwise). Grows the sub-mesh count to submesh + 1 when needed.
    void SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);

    const std::vector<glm::vec3>& vertices() const { return m_positions; }
    const std::vector<glm::vec3>& normals() const { return m_normals; }
    const std::vector<glm::vec2>& uvs() const { return m_uvs; }
    const std::vector<glm::vec4>& colors() const { return m_colors; }
    const std::vector<std::uint32_t>& triangles(int submesh = 0) const;
    std::size_t vertexCount() const { return m_positions.size(); }
    int subMeshCount() const { return static_cast<int>(m_submeshes.size()); }
    std::size_t triangleCount() const;
    std::size_t triangleCount(int submesh) const { return triangles(submesh).size() / 3; }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Done by SetVertices; call again after editing positions in place.
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    // Binds the vertex array, uploading first when needed. Needs a loaded GL.
    void Bind();
    // Byte offset of a sub-mesh's first index in the bound index buffer.
    std::size_t indexOffsetBytes(int submesh) const;

private:
    void Upload();

    std::string m_name;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uvs;
    std::vector<glm::vec4> m_colors;
    std::vector<std::vector<std::uint32_t>> m_submeshes;
    Bounds m_bounds;

    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_ibo = 0;
    std::uint32_t m_generation = 0;
    bool m_dirty = true;
};

} // namespace engine
