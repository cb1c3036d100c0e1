// A whole engine::Texture (or the part uvRect of it) stretched over the widget's rectangle,
// tinted by its colour: the race radar's map, downloaded event pictures. No texture draws
// nothing. With a circle radius it shows only a round window of itself (the radar's map
// seen through its round frame, however the map is turned).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/UIWidget.h"

namespace engine {

class Texture;

class UITexture : public ComponentT<UITexture, UIWidget> {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height in texture coordinates (0, 0 bottom-left)
    // The round window: when circleRadius > 0, only the disc of that radius about
    // circleCentre (virtual pixels in the widget's own frame, from its rectangle's centre),
    // cut to the rectangle, is drawn, as a fan of circleSegments triangles.
    glm::vec2 circleCentre{0.0f};
    float circleRadius = 0.0f;
    int circleSegments = 64;

    void Fill(UIDrawList& list) const override;
};

} // namespace engine
