// Draws a Mesh with Materials at its GameObject's transform: sub-mesh i with
// materials[i] (sub-meshes without a material are not drawn). Copies share the mesh and
// the materials; give a copy its own look with SetMaterial(std::make_shared<Material>(*m)).
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    // The first material (nullptr when none); SetMaterial replaces it (or adds it).
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> material);

    // The mesh's bounds in world space as a sphere: centre and radius in metres.
    glm::vec4 worldBoundingSphere() const;
    // The same for a given local-to-world matrix.
    glm::vec4 BoundingSphere(const glm::mat4& localToWorld) const;

    static const std::vector<MeshRenderer*>& allRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
