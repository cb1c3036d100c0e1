// A static triangle mesh (roads, walls, terrain): vertices in the object's local space
// (metres) and three indices per triangle. Built once into a bounding-volume tree
// (btBvhTriangleMeshShape); copies of the component share the built mesh. A mesh collider
// may be static or a trigger, or belong to a kinematic body; on a dynamic body it is
// ignored with an error in the log (concave shapes cannot be simulated).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public ComponentT<MeshCollider, Collider> {
public:
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    // Replaces the mesh. Throws std::invalid_argument when the index count is not a
    // multiple of 3 or an index is out of range. An empty mesh collides with nothing.
    // Takes effect at the next step.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    std::size_t triangleCount() const;
    const std::vector<glm::vec3>& vertices() const;
    const std::vector<std::uint32_t>& indices() const;

    struct MeshData; // the built mesh, shared by copies

protected:
    btCollisionShape* Shape(const glm::vec3& worldScale) override;
    bool SupportsDynamicBody() const override { return false; }

private:
    std::shared_ptr<MeshData> m_mesh;
    std::unique_ptr<btCollisionShape> m_scaled;        // scaled view of the shared mesh, when scale != 1
    std::unique_ptr<btCollisionShape> m_retiredScaled; // the previous view, until Bullet lets go of it
    glm::vec3 m_scaledFor{1.0f};
};

} // namespace engine
