/*
 * Checks a triangle mesh, builds a Bullet collision tree over it and hands that tree, or a scaled
 * wrapper round it, to the physics world. SetMesh puts the result in a fresh shared block, so
 * copies of the component keep the mesh they already had, while the scaled wrapper belongs to one
 * component alone. Shape chooses between tree and wrapper from the current scale.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

// The array stores raw pointers into bulletIndices and vertices, and the shape one to the array,
// so the vectors must not be resized once built. Members are destroyed in reverse order: shape,
// then array, then the data they read.
struct MeshCollider::MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<int> bulletIndices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

MeshCollider::MeshCollider() : m_mesh(std::make_shared<MeshData>()) {}

MeshCollider::MeshCollider(const MeshCollider& other)
    : ComponentT<MeshCollider, Collider>(other), m_mesh(other.m_mesh) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    // Both checks run before anything is changed, so a throw leaves the current mesh in use.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("MeshCollider::SetMesh: " + std::to_string(indices.size()) +
                                    " indices is not a whole number of triangles");
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("MeshCollider::SetMesh: index " + std::to_string(i) +
                                        " is beyond the " + std::to_string(vertices.size()) + " vertices");
    auto mesh = std::make_shared<MeshData>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    if (!mesh->indices.empty()) {
        mesh->bulletIndices.assign(mesh->indices.begin(), mesh->indices.end());
        static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar), "vertex layout must match Bullet's");
        mesh->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->bulletIndices.size() / 3), mesh->bulletIndices.data(), 3 * sizeof(int),
            static_cast<int>(mesh->vertices.size()), reinterpret_cast<btScalar*>(mesh->vertices.data()),
            static_cast<int>(sizeof(glm::vec3)));
        mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    }
    // Bullet must let go of the old shape before it is freed.
    DetachShape();
    m_mesh = std::move(mesh);
    m_scaled.reset();
    m_retiredScaled.reset();
    MarkShapeDirty();
}

std::size_t MeshCollider::triangleCount() const {
    return m_mesh->indices.size() / 3;
}
const std::vector<glm::vec3>& MeshCollider::vertices() const {
    return m_mesh->vertices;
}
const std::vector<std::uint32_t>& MeshCollider::indices() const {
    return m_mesh->indices;
}

btCollisionShape* MeshCollider::Shape(const glm::vec3& worldScale) {
    // An empty mesh has no tree; on null, Refresh makes no collision object.
    if (!m_mesh->shape)
        return nullptr;
    if (glm::all(glm::lessThan(glm::abs(worldScale - glm::vec3(1.0f)), glm::vec3(1e-6f))))
        return m_mesh->shape.get();
    // The previous wrapper is kept for one more change of scale, because a Bullet object may still
    // point at it until Step swaps in the pointer returned here.
    if (!m_scaled || m_scaledFor != worldScale) {
        m_retiredScaled = std::move(m_scaled);
        m_scaled = std::make_unique<btScaledBvhTriangleMeshShape>(m_mesh->shape.get(),
                                                                  physics_detail::ToBt(worldScale));
        m_scaledFor = worldScale;
    }
    return m_scaled.get();
}

} // namespace engine
