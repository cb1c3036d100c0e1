/*
 * Sets the widget's alpha between the two ends; without a widget, nothing happens.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void TweenAlpha::Apply(float f) {
    if (auto* w = GetComponent<UIWidget>())
        w->alpha = from + (to - from) * f;
}

} // namespace engine
