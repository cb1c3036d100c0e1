// A full-screen pass run on what a camera drew (Camera::effects, in order): colour
// correction, blur, motion blur, or any material drawn over the image.
//
// An effect runs only when `enabled` and the quality level (QualitySettings) is at
// least `minQualityLevel`.
#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Material;
class RenderTarget;
class Renderer;

// What an effect may use while it runs.
class ImageEffectContext {
public:
    ImageEffectContext(Renderer& renderer, float deltaTime) : m_renderer(renderer), m_deltaTime(deltaTime) {}
    // Draws the colour of `source` through `material` into all of `destination`; the
    // source is bound to the material's "_MainTex" and "_MainTex_TexelSize" gets
    // (1/width, 1/height, width, height) of the source.
    void Blit(RenderTarget& source, RenderTarget& destination, const Material& material);
    // Plain copy.
    void Blit(RenderTarget& source, RenderTarget& destination);
    // Unscaled seconds since the last frame.
    float deltaTime() const { return m_deltaTime; }

private:
    Renderer& m_renderer;
    float m_deltaTime;
};

class ImageEffect {
public:
    virtual ~ImageEffect() = default;

    bool enabled = true;
    int minQualityLevel = 0;

    // Reads `source` and writes every pixel of `destination` (same size).
    virtual void OnRenderImage(ImageEffectContext& context, RenderTarget& source,
                               RenderTarget& destination) = 0;
};

// Draws the image through a material of the caller's (its shader samples "_MainTex").
class MaterialEffect : public ImageEffect {
public:
    explicit MaterialEffect(std::shared_ptr<Material> material) : material(std::move(material)) {}
    std::shared_ptr<Material> material;
    void OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) override;
};

// Multiplies the image by a colour ("_Color" of the built-in "ImageEffect/ColorCorrection").
class ColorCorrectionEffect : public ImageEffect {
public:
    ColorCorrectionEffect();
    glm::vec4 color{1.0f};
    void OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) override;

private:
    std::shared_ptr<Material> m_material;
};

// A Gaussian-like blur: `iterations` pairs of horizontal and vertical passes, each
// reaching `spread` pixels to both sides.
class BlurEffect : public ImageEffect {
public:
    BlurEffect();
    ~BlurEffect() override;
    int iterations = 2;
    float spread = 1.5f;
    void OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) override;

private:
    std::shared_ptr<Material> m_material;
    std::unique_ptr<RenderTarget> m_temp;
};

// Smears the image along the lines towards `center` (UV, 0..1 from the bottom-left), more
// the farther from it: the rush of speed at the edges of the view, a clear disc of
// `clearRadius` (UV) around the centre. `strength` 0 copies the image (about 0.1 reads as fast).
class RadialBlurEffect : public ImageEffect {
public:
    RadialBlurEffect();
    glm::vec2 center{0.5f, 0.5f};
    float strength = 0.0f;
    float clearRadius = 0.25f;
    void OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) override;

private:
    std::shared_ptr<Material> m_material;
};

// Blends each frame with the frames before it: `blurAmount` 0 (none) .. 0.95 (long trails).
class MotionBlurEffect : public ImageEffect {
public:
    MotionBlurEffect();
    ~MotionBlurEffect() override;
    float blurAmount = 0.5f;
    void OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) override;

private:
    std::shared_ptr<Material> m_material;
    std::unique_ptr<RenderTarget> m_history;
    bool m_haveHistory = false;
};

} // namespace engine
