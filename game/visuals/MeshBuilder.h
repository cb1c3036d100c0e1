// Builds flat-shaded low-poly meshes in code: every face gets its own vertices with the
// face's normal and a vertex colour, so one material (white "_Color", vertex colours)
// draws a whole multi-coloured model. Shapes are placed through the current matrix
// (`transform`), so parts are modelled at the origin and moved into place.
//
// Faces come out with the engine's winding (front faces clockwise seen from in front):
// each shape's faces point away from its inside. Units: metres; colours RGBA 0..1.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class MeshBuilder {
public:
    glm::mat4 transform{1.0f};    // applied to every point added
    glm::vec4 color{1.0f};        // colour of what is added next
    glm::vec4 uvRect{0, 0, 1, 1}; // faces' 0..1 texture coordinates land in (u0, v0, u1, v1)
    bool sphericalUV = false;     // Ball: u around y from the back (-z), v from the bottom

    // One triangle facing the side `outward` points to (the corner order is fixed up to
    // face it); outward = 0 keeps the order given (front where cross(b - a, c - a) points).
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward = glm::vec3(0.0f),
                  glm::vec2 ua = {0, 0}, glm::vec2 ub = {0, 1}, glm::vec2 uc = {1, 1});
    // A four-cornered face (a b c d around it) facing `outward` (0: as given).
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& outward = glm::vec3(0.0f));
    // An axis-aligned box of `size` around `centre` (in the current matrix's space).
    void Box(const glm::vec3& centre, const glm::vec3& size);
    // A box standing on `base` whose top may be narrower: half-sizes (x, z) at the bottom and
    // at the top, `height` tall, the top moved `topShiftZ` along z.
    void Tapered(const glm::vec3& base, glm::vec2 bottomHalf, glm::vec2 topHalf, float height,
                 float topShiftZ = 0.0f);
    // A closed cylinder (prism of `sides` faces) along `axis` (0 x, 1 y, 2 z) centred on
    // `centre`, radius r, length len.
    void Cylinder(const glm::vec3& centre, int axis, float r, float len, int sides);
    // A ring (tyre) around the x axis: outer radius, inner radius, width, segments.
    void Torus(const glm::vec3& centre, float outer, float inner, float width, int sides);
    // A cone (pyramid of `sides`) with its base at `base` (y up), radius r, height h.
    void Cone(const glm::vec3& base, float r, float h, int sides);
    // A low-poly ball: an octahedron subdivided `detail` times (0: 8 faces, 1: 32), scaled
    // by `radii`; `jitter` > 0 roughens it (rocks) with a seeded hash.
    void Ball(const glm::vec3& centre, const glm::vec3& radii, int detail, float jitter = 0.0f,
              std::uint32_t seed = 1);
    // A shape extruded along x: the polygon `outline` in (z, y), convex, from x0 to x1.
    void ExtrudeX(const std::vector<glm::vec2>& outline, float x0, float x1);
    // A box of cross-section `w` x `h` from a to b (its height axis as near `up` as it can).
    void Beam(const glm::vec3& a, const glm::vec3& b, float w, float h,
              const glm::vec3& up = glm::vec3(0, 1, 0));

    // Everything added so far as a new mesh (one sub-mesh).
    std::shared_ptr<engine::Mesh> Build(const char* name) const;
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    bool empty() const { return m_indices.empty(); }
    void Clear();

private:
    std::vector<glm::vec3> m_pos, m_nrm;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec4> m_col;
    std::vector<std::uint32_t> m_indices;
};
