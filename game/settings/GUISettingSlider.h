// The control of a slider setting: a UI slider (0..1) whose position is the value stored in
// the preference store under Name. The slider itself belongs to the widget kit; the screen
// binds it through SliderBinding so that this registry does not depend on the kit.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

class GUISettingSlider : public engine::ComponentT<GUISettingSlider> {
public:
    // How the control reaches its UI slider: both empty until the screen binds one.
    struct SliderBinding {
        std::function<float()> get;     // the slider's position, 0..1
        std::function<void(float)> set; // moves the slider (must not call Slider_Changed back
                                        // with another value)
        bool bound() const { return get && set; }
    };

    SliderBinding Slider;
    std::string Name;
    float DefaultValue = 0.0f;

    // The float preference Name when stored, else DefaultValue.
    float Value() const;
    // Stores the preference and sets the slider's position.
    void SetValue(float value);

    // The slider moved: stores its new position.
    void Slider_Changed();
    // Sets the name and default, then stores the current value again.
    void Initialize(const std::string& name, float defaultValue);
};
