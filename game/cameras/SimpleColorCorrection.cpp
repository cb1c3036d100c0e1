/*
 * Keeps one pass in the camera's effect list while the component is enabled, takes it out on
 * disable and holds on to it for the next enable. The pass has a bare pointer back to the
 * component and pulls the colour at each image, so a changed setting needs no push. OnDestroy cuts
 * that pointer, because the list shares ownership of the pass.
 */
#include "game/cameras/SimpleColorCorrection.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

// The colour-correction pass, with the colour read from its component at each image.
class SimpleColorCorrection::Pass : public engine::ColorCorrectionEffect {
public:
    explicit Pass(const SimpleColorCorrection* owner) : m_owner(owner) {}
    void OnRenderImage(engine::ImageEffectContext& context, engine::RenderTarget& source,
                       engine::RenderTarget& destination) override {
        if (m_owner)
            color = m_owner->ColorCorrection;
        engine::ColorCorrectionEffect::OnRenderImage(context, source, destination);
    }
    void Forget() { m_owner = nullptr; }

private:
    const SimpleColorCorrection* m_owner;
};

// mat is left out of the copy, so the copy makes its own pass; a shared one would read its colour
// from the original.
SimpleColorCorrection::SimpleColorCorrection(const SimpleColorCorrection& other)
    : engine::ComponentT<SimpleColorCorrection>(other), ColorCorrection(other.ColorCorrection) {}

engine::ImageEffect* SimpleColorCorrection::effect() const {
    return mat.get();
}

engine::Camera* SimpleColorCorrection::Camera() const {
    return GetComponent<engine::Camera>();
}

void SimpleColorCorrection::OnEnable() {
    engine::Camera* cam = Camera();
    if (!cam)
        return;
    if (!mat)
        mat = std::make_shared<Pass>(this);
    // A second copy in the list would multiply the image by the colour twice.
    if (std::find(cam->effects.begin(), cam->effects.end(), mat) == cam->effects.end())
        cam->effects.push_back(mat);
}

void SimpleColorCorrection::OnDisable() {
    if (!mat)
        return;
    if (engine::Camera* cam = Camera())
        std::erase(cam->effects, std::static_pointer_cast<engine::ImageEffect>(mat));
}

void SimpleColorCorrection::OnDestroy() {
    if (mat)
        mat->Forget(); // a chain that still holds the pass no longer reads this component
}
