// A bar showing a value 0..1: the foreground widget covers that part of the bar's rectangle
// along fillDirection. A foreground UISprite of type Filled gets fillAmount = value instead
// (so a round gauge works too). The bar's own object needs a widget (the full bar).
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class UIWidget;

enum class UIBarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UIProgressBar : public ComponentT<UIProgressBar> {
public:
    UIWidget* foreground = nullptr;
    UIWidget* thumb = nullptr; // optional: placed at the value's end of the foreground
    UIBarDirection fillDirection = UIBarDirection::LeftToRight;
    // Called whenever SetValue changes the value (after clamping), with the new value.
    std::vector<std::function<void(float)>> onChange;

    float value() const { return m_value; }
    void SetValue(float v); // clamped to 0..1
    // Writes the value into the foreground and the thumb now (also done every frame).
    virtual void UpdateLook();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Update() override { UpdateLook(); }

    float m_value = 1.0f;
};

} // namespace engine
