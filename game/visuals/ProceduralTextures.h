// Small textures painted in code (a few kilobytes each, shared): the riders' suits and
// helmets, the advertising boards beside the tracks. Each is made once on first use.
#pragma once

#include <memory>

namespace engine {
class Texture;
}

inline constexpr int SuitCount = 4;
inline constexpr int HelmetCount = 4;
inline constexpr int AdCount = 4;

// Rider's leathers, 64 x 64: body colour with shoulder and side stripes and knee sliders.
std::shared_ptr<engine::Texture> SuitTexture(int index);
// Helmet paint, 64 x 32 wrapped around the helmet: base colour, a stripe design and the
// dark visor band.
std::shared_ptr<engine::Texture> HelmetTexture(int index);
// Suit and helmet side by side, 128 x 64 (the suit in the left half, the helmet doubled in
// height in the right half): one texture, so a rider is one draw call.
std::shared_ptr<engine::Texture> RiderTexture(int suit, int helmet);
// An advertising board, 128 x 64: bold bands and shapes in a brand's colours (no text).
std::shared_ptr<engine::Texture> AdTexture(int index);
