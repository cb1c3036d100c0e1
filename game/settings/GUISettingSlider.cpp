/*
 * Keeps a slider and its stored preference in step both ways; with no slider bound, only the
 * preference is used.
 */
#include "game/settings/GUISettingSlider.h"

#include "engine/core/Prefs.h"

float GUISettingSlider::Value() const {
    return engine::Prefs::GetFloat(Name, DefaultValue);
}

void GUISettingSlider::SetValue(float value) {
    engine::Prefs::SetFloat(Name, value);
    if (Slider.set)
        Slider.set(value);
}

void GUISettingSlider::Slider_Changed() {
    if (Slider.get)
        engine::Prefs::SetFloat(Name, Slider.get());
}

void GUISettingSlider::Initialize(const std::string& name, float defaultValue) {
    Name = name;
    DefaultValue = defaultValue;
    // On first use this stores the default, so a different default later has no effect.
    SetValue(Value());
}
