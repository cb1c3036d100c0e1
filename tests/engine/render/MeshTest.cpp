// Mesh data rules that need no GL: index checks, normals, bounds, sub-meshes.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine::test {
namespace {

TEST(Mesh, RefusesIndicesOutsideItsVerticesAndKeepsSubMeshesApart) {
    Mesh m("Tri");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Three vertices allow indices 0 to 2, so 3 is refused; the next call is refused because two
    // indices do not make a whole triangle.
    EXPECT_THROW(m.SetTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(m.SetTriangles({0, 1}), std::invalid_argument);
    m.SetTriangles({0, 1, 2});
    // Filling sub-mesh 2 while 1 does not exist yet leaves 1 in place as an empty sub-mesh, hence
    // the count of 3.
    m.SetTriangles({2, 1, 0}, 2);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_EQ(m.triangleCount(), 2u);
    EXPECT_EQ(m.triangleCount(1), 0u);
    // Sub-mesh 2 starts after the three indices of sub-mesh 0 and none from sub-mesh 1, which is
    // 12 bytes in.
    EXPECT_EQ(m.indexOffsetBytes(2), 3 * sizeof(std::uint32_t));
    // Clockwise seen from -Z (in front of it): the normal points at the viewer.
    m.RecalculateNormals();
    EXPECT_NEAR(m.normals()[0].z, 0.0f, 1e-6f) << "faces cancel out: one each way";
    // An empty list removes the reversed triangle, so the remaining face alone decides the normal:
    // (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    m.SetTriangles({}, 2);
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], glm::vec3(0, 0, -1));
}

TEST(Mesh, PrimitivesFaceOutwardsWithTheirNormals) {
    for (const auto& mesh : {MakeBox({2, 4, 6}), MakePlane({10, 10}, 3), MakeQuad({1, 2})}) {
        SCOPED_TRACE(mesh->name());
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& idx = mesh->triangles();
        ASSERT_EQ(v.size(), n.size());
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            // The cross product of two edges points to the side the winding faces. A positive dot
            // product with the stored normal means both agree; a reversed triangle gives a
            // negative value and a degenerate one gives 0, so both fail.
            const glm::vec3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
            EXPECT_GT(glm::dot(face, n[idx[t]]), 0.0f) << "triangle " << t / 3;
        }
    }
    auto box = MakeBox({2, 4, 6});
    EXPECT_EQ(box->triangleCount(), 12u);
    // Extents are half sizes, measured from the centre of the bounds.
    EXPECT_EQ(box->bounds().extents, glm::vec3(1, 2, 3));
    // Three segments a side make 3 x 3 quads of two triangles.
    EXPECT_EQ(MakePlane({10, 10}, 3)->triangleCount(), 18u);
}

} // namespace
} // namespace engine::test
