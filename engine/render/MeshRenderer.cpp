/*
 * Ties a mesh and its materials to a GameObject and keeps enabled renderers in a shared live list.
 * Bounds are worked out on request from the mesh and the matrix, so they follow the transform
 * without any cache.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    if (material)
        materials.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials.empty())
        materials.push_back(std::move(material));
    else
        materials.front() = std::move(material);
}

glm::vec4 MeshRenderer::worldBoundingSphere() const {
    return BoundingSphere(transform().localToWorldMatrix());
}

glm::vec4 MeshRenderer::BoundingSphere(const glm::mat4& m) const {
    // Without a mesh the result is a zero-radius sphere at the matrix's translation.
    if (!mesh)
        return glm::vec4(glm::vec3(m[3]), 0.0f);
    const Bounds& b = mesh->bounds();
    const glm::vec3 c = glm::vec3(m * glm::vec4(b.center, 1.0f));
    // The longest basis column is the largest axis scale, so the sphere still encloses the box
    // under uneven scaling. Extents (1, 2, 2) have length 3; with scale (1, 2, 1) the radius is 6.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return glm::vec4(c, glm::length(b.extents) * scale);
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return LiveList<MeshRenderer>::items();
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::Remove(this);
}

} // namespace engine
