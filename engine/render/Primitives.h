// Ready-made meshes, centred on the origin, with normals, uvs (0..1 per face) and
// clockwise front faces.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// A box of `size` metres, 24 vertices (flat faces), 12 triangles.
std::shared_ptr<Mesh> MakeBox(const glm::vec3& size = glm::vec3(1.0f));
// A flat ground plane in XZ of `size` metres facing +Y, split into `segments` x `segments`
// quads (so fog and lighting have vertices to work with).
std::shared_ptr<Mesh> MakePlane(const glm::vec2& size = glm::vec2(10.0f), int segments = 1);
// A quad in XY of `size` metres facing -Z (seen from a camera looking along +Z).
// uv (0, 0) at its bottom-left corner, (1, 1) at its top-right.
std::shared_ptr<Mesh> MakeQuad(const glm::vec2& size = glm::vec2(1.0f));

} // namespace engine
