// The low-poly props placed along the tracks, added into a MeshBuilder at a spot on the
// ground: trees, pines, palms, buildings, lamps, rocks, fences, cacti, police cars, corner
// signs, and the mesh of an advertising board. Colours come from the track's look; a seed
// varies the size and shade of each copy. Units: metres, degrees.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Mesh;
}
class MeshBuilder;
struct TrackLook;

// Adds one prop of `kind` ("tree", "pine", "palm", "building", "lamp", "rock", "fence",
// "cactus"; anything else a shrub) standing at `at`, turned `yaw` about +Y (0 faces +Z).
void AddProp(MeshBuilder& b, const std::string& kind, const glm::vec3& at, float yaw, float scale,
             const TrackLook& look, std::uint32_t seed);
// A parked police car (without its light bar) at `at`, nose along `yaw`.
void AddPoliceCar(MeshBuilder& b, const glm::vec3& at, float yaw);
// A corner warning board on posts at `at` facing `yaw`; chevrons pointing right or left.
void AddCornerSign(MeshBuilder& b, const glm::vec3& at, float yaw, bool right, bool sharp);
// The advertising board of the billboards: a 4 x 2 m picture 2.2 m up on two posts, its
// picture side facing local +Z (the forward a billboard turns to the camera), pivot at the foot.
std::shared_ptr<engine::Mesh> BillboardMesh();

// A stable pseudo-random number 0..1 for (seed, salt).
float PropHash(std::uint32_t seed, std::uint32_t salt);
