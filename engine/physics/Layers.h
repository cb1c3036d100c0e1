// Layers and layer masks. Every GameObject has a layer 0..31 (GameObject::layer()); a
// LayerMask has bit n set for layer n. Ray casts take a mask; pairs of layers can be told
// not to collide (PhysicsWorld::IgnoreLayerCollision).
#pragma once

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

// The mask with only `layer` (0..31) set.
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << static_cast<unsigned>(layer);
}

} // namespace engine
