// A scrolling area: the object's widget is the view (give it a clipping UIPanel to hide what
// lies outside), `content` the object whose local position moves. Dragging moves the content
// (along the allowed axes), releasing lets it coast with its momentum, slowing by
// `dampening` per second, and when the content's bounds no longer cover the view (or, when
// smaller, no longer start at its top-left) it springs back with `springStrength`. The mouse
// wheel scrolls by `scrollWheelFactor` virtual pixels a step. Everything on unscaled time.
// Scroll bars, when set, show the view's place and size within the content; a value written
// into a bar by anyone else (a screen opening at a remembered place) moves the content there.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"

namespace engine {

class GameObject;
class UIScrollBar;

enum class UIScrollMovement { Horizontal, Vertical, Both };

class UIScrollView : public ComponentT<UIScrollView>,
                     public UIPressHandler,
                     public UIDragHandler,
                     public UIScrollHandler {
public:
    GameObject* content = nullptr;
    UIScrollMovement movement = UIScrollMovement::Vertical;
    float dampening = 9.0f;       // 1/s: momentum decays by exp(-dampening * t)
    float springStrength = 13.0f; // 1/s: the overshoot closes by clamp01(strength * dt) a frame
    float scrollWheelFactor = 40.0f;
    bool restrictWithinBounds = true;
    UIScrollBar* horizontalScrollBar = nullptr;
    UIScrollBar* verticalScrollBar = nullptr;

    // The view rectangle and the content's bounds (union of the content's active widgets),
    // both in the view object's frame.
    UIRect viewRect() const;
    UIRect contentBounds() const;
    // Moves the content by `delta` virtual pixels (axes not allowed by `movement` are dropped).
    void MoveContent(const glm::vec2& delta);
    // The offset that would bring the content back within the view (0, 0 when it fits).
    glm::vec2 Overshoot() const;
    bool isDragging() const { return m_dragging; }
    const glm::vec2& velocity() const { return m_velocity; }
    // Ends any coasting (something else moves the content now).
    void StopMomentum() { m_velocity = glm::vec2(0.0f); }
    // Sets the scroll bars from the current place.
    void UpdateScrollBars();

    void OnPress(bool pressed) override;
    void OnDragStart(const glm::vec2& position) override;
    void OnDrag(const glm::vec2& delta) override;
    void OnDragEnd() override;
    void OnScroll(float steps) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Update() override;

private:
    struct Extents {
        UIRect view, content;
    };
    Extents Measure() const;
    glm::vec2 Overshoot(const Extents& e) const;
    void UpdateScrollBars(const Extents& e);
    glm::vec2 Allowed(const glm::vec2& v) const;
    bool m_pressed = false;
    bool m_dragging = false;
    glm::vec2 m_velocity{0.0f};  // virtual pixels per second
    glm::vec2 m_dragDelta{0.0f}; // moved since the last Update while dragging
    // The bar values this view wrote last (-1 before the first): a different value was set
    // from outside and is followed.
    float m_wroteVertical = -1.0f, m_wroteHorizontal = -1.0f;
    // Moves the content to the places the bars were set to from outside; true when it moved.
    bool FollowScrollBars(const Extents& e);
};

} // namespace engine
