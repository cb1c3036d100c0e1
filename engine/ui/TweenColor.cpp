/*
 * Blends all four colour channels linearly; an object without a widget is skipped.
 */
#include "engine/ui/TweenColor.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void TweenColor::Apply(float f) {
    if (auto* w = GetComponent<UIWidget>())
        w->color = from + (to - from) * f;
}

} // namespace engine
