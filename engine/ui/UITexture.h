// A whole engine::Texture (or the part uvRect of it) stretched over the widget's rectangle,
// tinted by its colour: the race radar's map, downloaded event pictures. No texture draws
// nothing.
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

    void Fill(UIDrawList& list) const override;
};

} // namespace engine
