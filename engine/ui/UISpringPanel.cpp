/*
 * Eases a scroll view's content towards a target and then disables itself. Begin() sets up or
 * redirects the component on the view's object, and Update() moves the content each frame until it
 * arrives, the player drags, or the view or its content is gone. Only arrival calls onFinished.
 */
#include "engine/ui/UISpringPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

UISpringPanel* UISpringPanel::Begin(GameObject& scrollView, const glm::vec3& position, float strength) {
    auto* view = scrollView.GetComponent<UIScrollView>();
    if (!view || !view->content)
        return nullptr;
    // An existing mover is reused, so a new call replaces the target of a running movement.
    auto* spring = scrollView.GetComponent<UISpringPanel>();
    if (!spring)
        spring = &scrollView.AddComponent<UISpringPanel>();
    spring->target = position;
    spring->strength = strength;
    spring->SetEnabled(true);
    view->StopMomentum();
    return spring;
}

UIScrollView* UISpringPanel::view() const {
    return GetComponent<UIScrollView>();
}

void UISpringPanel::OnEnable() {
    if (UIScrollView* v = view())
        v->StopMomentum();
}

void UISpringPanel::Update() {
    UIScrollView* v = view();
    if (!v || !v->content) {
        SetEnabled(false);
        return;
    }
    if (v->isDragging()) {
        // The player has taken over.
        SetEnabled(false);
        return;
    }
    v->StopMomentum();
    Transform& t = v->content->transform();
    const glm::vec3 now = t.localPosition();
    // At strength 8 and dt = 0.02, k is 0.16, so 100 pixels of distance shrink to 84; the clamp
    // prevents overshooting on long frames.
    const float k = std::clamp(strength * UIKit::RealDeltaTime(), 0.0f, 1.0f);
    glm::vec3 next = now + (target - now) * k;
    const bool arrived = glm::length(target - next) < 0.5f;
    if (arrived)
        next = target;
    t.SetLocalPosition(next);
    if (v->horizontalScrollBar || v->verticalScrollBar)
        v->UpdateScrollBars();
    if (arrived) {
        // Disabled before the callback, so that onFinished can start another movement through
        // Begin() without it being switched off again here.
        SetEnabled(false);
        if (onFinished)
            onFinished();
    }
}

} // namespace engine
