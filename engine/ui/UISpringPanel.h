// Moves a scroll view's content to a target place along a spring, on unscaled time: every
// frame the content's local position closes clamp01(strength * dt) of the way to `target`,
// snaps when within half a pixel, and the mover then switches itself off. Enabling it ends
// the scroll view's coasting; a drag by the player switches it off. Used to centre a
// carousel on a card and to step it with arrow buttons.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class UIScrollView;

class UISpringPanel : public ComponentT<UISpringPanel> {
public:
    glm::vec3 target{0.0f};
    float strength = 8.0f; // 1/s
    std::function<void()> onFinished;

    // The mover on the scroll view's object (added when missing), aimed at `position` and
    // enabled. Returns nullptr when the object has no scroll view with content.
    static UISpringPanel* Begin(GameObject& scrollView, const glm::vec3& position, float strength = 8.0f);

protected:
    void OnEnable() override;
    void Update() override;

private:
    UIScrollView* view() const;
};

} // namespace engine
