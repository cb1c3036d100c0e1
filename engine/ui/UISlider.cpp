/*
 * Converts a pointer position into a bar value. A press sets the starting point, and drag deltas
 * are added to it in root pixels, so the value always comes from a full position and not from
 * summed value changes.
 */
#include "engine/ui/UISlider.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UICamera.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void UISlider::SetValueFromPoint(const glm::vec2& rootPoint) {
    const UIWidget* bar = GetComponent<UIWidget>();
    if (!bar)
        return;
    const glm::vec2 local = uiframe::Apply(glm::inverse(bar->frameToRoot()), rootPoint);
    const UIRect r = bar->rectInOwnFrame();
    float t = 0.0f;
    switch (fillDirection) {
    case UIBarDirection::LeftToRight:
        // The lower bound on the divisor keeps a bar of zero width from dividing by zero.
        t = (local.x - r.xMin) / std::max(1e-3f, r.width());
        break;
    case UIBarDirection::RightToLeft:
        t = (r.xMax - local.x) / std::max(1e-3f, r.width());
        break;
    case UIBarDirection::BottomToTop:
        t = (local.y - r.yMin) / std::max(1e-3f, r.height());
        break;
    case UIBarDirection::TopToBottom:
        t = (r.yMax - local.y) / std::max(1e-3f, r.height());
        break;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // N values have N - 1 gaps: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        t = std::round(t * steps) / steps;
    }
    SetValue(t);
}

void UISlider::OnPress(bool pressed) {
    if (pressed) {
        m_pointer = UICamera::eventPosition();
        SetValueFromPoint(m_pointer);
    }
}

void UISlider::OnDragStart(const glm::vec2& position) {
    m_pointer = position;
}

void UISlider::OnDrag(const glm::vec2& delta) {
    m_pointer += delta;
    SetValueFromPoint(m_pointer);
}

} // namespace engine
