/*
 * Full-screen passes that turn a source image into a destination image through the context's Blit.
 * The effects with built-in shaders create their material once and write their public settings
 * into it just before drawing, so a changed setting shows on the next run. Blur and motion blur
 * also keep an offscreen target between calls, matched to the source's size.
 */
#include "engine/render/ImageEffect.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"

namespace engine {

void MaterialEffect::OnRenderImage(ImageEffectContext& context, RenderTarget& source,
                                   RenderTarget& destination) {
    // Without a material the destination must still be filled, so the image is copied.
    if (material)
        context.Blit(source, destination, *material);
    else
        context.Blit(source, destination);
}

ColorCorrectionEffect::ColorCorrectionEffect()
    : m_material(Material::Create("ImageEffect/ColorCorrection", "ColorCorrection")) {}

void ColorCorrectionEffect::OnRenderImage(ImageEffectContext& context, RenderTarget& source,
                                          RenderTarget& destination) {
    m_material->SetColor("_Color", color);
    context.Blit(source, destination, *m_material);
}

BlurEffect::BlurEffect() : m_material(Material::Create("ImageEffect/Blur", "Blur")) {}

BlurEffect::~BlurEffect() = default;

void BlurEffect::OnRenderImage(ImageEffectContext& context, RenderTarget& source, RenderTarget& destination) {
    // Zero or negative iterations still run one pair, as destination would otherwise stay
    // unwritten.
    const int passes = std::max(1, iterations);
    if (!m_temp)
        m_temp = std::make_unique<RenderTarget>(source.width(), source.height(), false);
    m_temp->Resize(source.width(), source.height());
    RenderTarget* from = &source;
    // With 2 passes the image goes source, temp, destination, temp, destination: no draw reads the
    // target it writes.
    for (int i = 0; i < passes; ++i) {
        m_material->SetVector("_Direction", glm::vec4(spread, 0, 0, 0));
        context.Blit(*from, *m_temp, *m_material);
        m_material->SetVector("_Direction", glm::vec4(0, spread, 0, 0));
        context.Blit(*m_temp, destination, *m_material);
        from = &destination;
    }
}

RadialBlurEffect::RadialBlurEffect() : m_material(Material::Create("ImageEffect/RadialBlur", "RadialBlur")) {}

void RadialBlurEffect::OnRenderImage(ImageEffectContext& context, RenderTarget& source,
                                     RenderTarget& destination) {
    // Negative strength counts as off too.
    if (strength <= 0.0f) {
        context.Blit(source, destination);
        return;
    }
    m_material->SetVector("_Center", glm::vec4(center, 0.0f, 0.0f));
    m_material->SetVector("_Params", glm::vec4(strength, clearRadius, 0.0f, 0.0f));
    context.Blit(source, destination, *m_material);
}

MotionBlurEffect::MotionBlurEffect() : m_material(Material::Create("ImageEffect/MotionBlur", "MotionBlur")) {}

MotionBlurEffect::~MotionBlurEffect() = default;

void MotionBlurEffect::OnRenderImage(ImageEffectContext& context, RenderTarget& source,
                                     RenderTarget& destination) {
    // A new target holds no earlier frame, so a size change restarts with a plain copy.
    if (!m_history || m_history->width() != source.width() || m_history->height() != source.height()) {
        m_history = std::make_unique<RenderTarget>(source.width(), source.height(), false);
        m_haveHistory = false;
    }
    if (!m_haveHistory) {
        context.Blit(source, destination);
    } else {
        m_material->SetFloat("_BlurAmount", blurAmount);
        // Set on each blend because a size change replaces the target behind this raw pointer.
        m_material->SetRenderTexture("_SecondTex", m_history.get());
        context.Blit(source, destination, *m_material);
    }
    // Stores the blended result rather than the source, so older frames fade out gradually.
    context.Blit(destination, *m_history);
    m_haveHistory = true;
}

} // namespace engine
