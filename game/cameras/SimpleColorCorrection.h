// Colour correction on a camera: after the camera has drawn, its image is drawn again
// through the colour-correction material (the image multiplied by ColorCorrection, set as
// the material's "_Color" just before each image). The effect is made on first use and
// kept; it runs in the camera's image-effect chain (engine::Camera::effects) while the
// component is enabled.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Camera;
class ImageEffect;
} // namespace engine

class SimpleColorCorrection : public engine::ComponentT<SimpleColorCorrection> {
public:
    glm::vec4 ColorCorrection{1.0f}; // RGBA 0..1, a scene setting

    SimpleColorCorrection() = default;
    SimpleColorCorrection(const SimpleColorCorrection& other);

    // The pass in the camera's chain (nullptr before the component woke on a camera).
    engine::ImageEffect* effect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class Pass;
    engine::Camera* Camera() const;
    std::shared_ptr<Pass> mat;
};
