// The frame-rate display: every frame fps = 1 / the unscaled frame time, written "{0:F1}" into
// `label` (the label of its object or of a child). The label shows only at debug levels
// (DefaultDebug and above), so players never see it.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class UILabel;
}

class FPSDisplay : public engine::ComponentT<FPSDisplay> {
public:
    float fps = 60.0f;
    engine::UILabel* label = nullptr;

    // "{0:F1}" of a frame rate.
    static std::string Format(float fps);

protected:
    void Awake() override;
    void Update() override;
};
