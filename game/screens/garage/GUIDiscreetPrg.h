// A level drawn as a row of segments: sprite 0 (this object's own) is the frame and keeps its
// colour; sprites 1 .. v take the fore colour and the rest the back colour.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class UISprite;
}

class GUIDiscreetPrg : public engine::ComponentT<GUIDiscreetPrg> {
public:
    glm::vec4 ColBack{0.25f, 0.28f, 0.34f, 1.0f};
    glm::vec4 ColFore{1.0f, 0.78f, 0.24f, 1.0f};
    std::vector<engine::UISprite*> Progress; // collected on first use, inactive ones included

    // Collects the sprites (again).
    void Initialize();
    int Value() const { return m_value; }
    // Clamped to 0 .. sprites - 1; with no segment sprites the value is 0 and nothing is painted.
    void SetValue(int v);

private:
    int m_value = 0;
    bool m_initialized = false;
};
