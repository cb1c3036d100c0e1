// Pointer events of the UI camera (UICamera). A component implements one of these
// interfaces to be told about presses, clicks, hovering and drags on the widget of its own
// scene object; having one makes that widget a hit target even when its
// UIWidget::raycastTarget is off. Events go to the live components of the object under the
// pointer; drags go to the nearest drag handler on that object or one of its parents (so a
// button inside a scroll view still scrolls the view).
//
// Positions and deltas are in virtual pixels of the widget's UIRoot, y up.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// The common base of the interfaces below, so that finding out whether a component takes UI
// events at all is one check (virtual: a component may implement several).
class UIEventReceiver {
public:
    virtual ~UIEventReceiver() = default;
};

class UIPressHandler : public virtual UIEventReceiver {
public:
    // A press on the widget began (true) or ended (false, wherever the pointer is then).
    virtual void OnPress(bool pressed) = 0;
};

class UIClickHandler : public virtual UIEventReceiver {
public:
    // Released over the widget it was pressed on, without having become a drag.
    virtual void OnClick() = 0;
};

class UIHoverHandler : public virtual UIEventReceiver {
public:
    // The mouse came over the widget (true) or left it (false). Touches never hover.
    virtual void OnHover(bool hovered) = 0;
};

class UIDragHandler : public virtual UIEventReceiver {
public:
    // The pointer moved farther than UICamera::dragThreshold after a press.
    virtual void OnDragStart(const glm::vec2& /*position*/) {}
    // Movement since the last call, virtual pixels.
    virtual void OnDrag(const glm::vec2& delta) = 0;
    virtual void OnDragEnd() {}
};

class UIScrollHandler : public virtual UIEventReceiver {
public:
    // Mouse wheel steps over the widget, + away from the user.
    virtual void OnScroll(float steps) = 0;
};

class UISelectHandler : public virtual UIEventReceiver {
public:
    // Keyboard focus: a click selects the widget, a press elsewhere deselects it.
    virtual void OnSelect(bool selected) = 0;
};

} // namespace engine
