// A light on a GameObject. The sun is a directional light shining along its
// transform's +Z; the renderer lights the scene with the first live one of the world
// (plus RenderSettings::ambientLight).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional };

class Light : public ComponentT<Light> {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    // The direction the light travels, unit length (world).
    glm::vec3 direction() const;

    static const std::vector<Light*>& allLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
