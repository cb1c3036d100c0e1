// What the particle system and the trail renderer share: both draw geometry rebuilt for
// each camera, with the particle shader, in the transparent queue.
// Internal to engine/render.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Blend, depth and cull from `blend`; a material already queued after the transparent
// queue keeps its place.
inline Material& PrepareCameraFacingMaterial(Material& m, BlendMode blend) {
    const bool additive = blend == BlendMode::Additive;
    m.state.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    m.state.depthWrite = false;
    m.state.cull = CullMode::Off;
    m.state.renderQueue = std::max(m.state.renderQueue, int(RenderQueue::Transparent));
    m.SetFloat("_Additive", additive ? 1.0f : 0.0f);
    return m;
}

inline void UploadCameraFacingMesh(Mesh& mesh, std::vector<glm::vec3>&& pos, std::vector<glm::vec3>&& nrm,
                                   std::vector<glm::vec2>&& uv, std::vector<glm::vec4>&& col,
                                   std::vector<std::uint32_t>&& idx) {
    mesh.SetVertices(std::move(pos));
    mesh.SetNormals(std::move(nrm));
    mesh.SetUVs(std::move(uv));
    mesh.SetColors(std::move(col));
    mesh.SetTriangles(std::move(idx));
}

} // namespace engine
