// A progress bar the player can set: pressing or dragging anywhere on the bar's widget sets
// the value from the pointer's place along fillDirection; the onChange callbacks of
// UIProgressBar run with every change. numberOfSteps > 1 snaps to that many values.
#pragma once

#include "engine/ui/UIEvents.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

class UISlider : public ComponentT<UISlider, UIProgressBar>, public UIPressHandler, public UIDragHandler {
public:
    int numberOfSteps = 0;

    // Sets the value from a point in root virtual pixels.
    void SetValueFromPoint(const glm::vec2& rootPoint);

    void OnPress(bool pressed) override;
    void OnDragStart(const glm::vec2& position) override;
    void OnDrag(const glm::vec2& delta) override;

private:
    glm::vec2 m_pointer{0.0f};
};

} // namespace engine
