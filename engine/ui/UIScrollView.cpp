/*
 * Scrolls a content object inside a view by changing its local position. Drag, wheel, momentum,
 * spring and scroll bars all end in MoveContent(), which drops the axes that are not allowed.
 * Input handlers record the press and drag state; Update() turns it into velocity, coasting and
 * the pull back to the edges, and writes the bars last. Measurements are taken in the view's own
 * frame, so positions and offsets can be compared directly.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// The any flag marks whether acc holds a real rectangle yet; without it the default rectangle
// would be merged into the bounds.
void Union(UIRect& acc, bool& any, const UIRect& r) {
    if (!any) {
        acc = r;
        any = true;
        return;
    }
    acc.xMin = std::min(acc.xMin, r.xMin);
    acc.yMin = std::min(acc.yMin, r.yMin);
    acc.xMax = std::max(acc.xMax, r.xMax);
    acc.yMax = std::max(acc.yMax, r.yMax);
}

// An inactive object ends the descent, so hidden rows do not lengthen the scroll range. Corners
// are transformed one by one and then bounded, which also covers rotated widgets.
void Collect(const GameObject& go, const glm::mat3& rootToView, UIRect& acc, bool& any) {
    if (!go.activeInHierarchy())
        return;
    if (const UIWidget* w = go.GetComponent<UIWidget>()) {
        const auto corners = w->rootCorners();
        std::array<glm::vec2, 4> local;
        for (int i = 0; i < 4; ++i)
            local[i] = uiframe::Apply(rootToView, corners[i]);
        Union(acc, any, uiframe::Bounds(local));
    }
    for (std::size_t i = 0; i < go.transform().childCount(); ++i)
        Collect(go.transform().GetChild(i).gameObject(), rootToView, acc, any);
}

} // namespace

UIRect UIScrollView::viewRect() const {
    const UIWidget* view = GetComponent<UIWidget>();
    return view ? view->rectInOwnFrame() : UIRect{};
}

UIRect UIScrollView::contentBounds() const {
    const UIWidget* view = GetComponent<UIWidget>();
    if (!content || !view)
        return viewRect();
    const glm::mat3 rootToView = glm::inverse(view->frameToRoot());
    UIRect acc;
    bool any = false;
    Collect(*content, rootToView, acc, any);
    // Content with no active widgets counts as a zero-size rectangle at its own position, so the
    // edge rules still have a place to work from.
    if (!any) {
        const glm::vec2 origin = glm::vec2(content->transform().localPosition());
        return {origin.x, origin.y, origin.x, origin.y};
    }
    return acc;
}

glm::vec2 UIScrollView::Allowed(const glm::vec2& v) const {
    switch (movement) {
    case UIScrollMovement::Horizontal:
        return {v.x, 0.0f};
    case UIScrollMovement::Vertical:
        return {0.0f, v.y};
    case UIScrollMovement::Both:
        break;
    }
    return v;
}

void UIScrollView::MoveContent(const glm::vec2& delta) {
    if (!content)
        return;
    const glm::vec2 d = Allowed(delta);
    Transform& t = content->transform();
    t.SetLocalPosition(t.localPosition() + glm::vec3(d, 0.0f));
}

UIScrollView::Extents UIScrollView::Measure() const {
    return {viewRect(), contentBounds()};
}

glm::vec2 UIScrollView::Overshoot() const {
    return Overshoot(Measure());
}

// Each axis yields the shift that puts the content back, or 0. With a view from y = 0 to 100 and
// content from -150 to 80, the top falls short and the result is 100 - 80 = 20.
glm::vec2 UIScrollView::Overshoot(const Extents& e) const {
    const UIRect &v = e.view, &c = e.content;
    glm::vec2 o{0.0f};
    // Content smaller than the view rests at the view's left and top edges.
    if (c.width() <= v.width())
        o.x = v.xMin - c.xMin;
    else if (c.xMin > v.xMin)
        o.x = v.xMin - c.xMin;
    else if (c.xMax < v.xMax)
        o.x = v.xMax - c.xMax;
    if (c.height() <= v.height())
        o.y = v.yMax - c.yMax;
    else if (c.yMax < v.yMax)
        o.y = v.yMax - c.yMax;
    else if (c.yMin > v.yMin)
        o.y = v.yMin - c.yMin;
    return Allowed(o);
}

void UIScrollView::UpdateScrollBars() {
    if (verticalScrollBar || horizontalScrollBar)
        UpdateScrollBars(Measure());
}

// With a view from y = 0 to 100 and content from -100 to 200, extra is 200, barSize is 100 / 300
// and the value is (200 - 100) / 200 = 0.5. Content that fits gives a full-length thumb at 0.
void UIScrollView::UpdateScrollBars(const Extents& e) {
    const UIRect &v = e.view, &c = e.content;
    if (verticalScrollBar) {
        const float extra = c.height() - v.height();
        verticalScrollBar->barSize = extra > 0.0f ? v.height() / c.height() : 1.0f;
        verticalScrollBar->SetValue(extra > 0.0f ? (c.yMax - v.yMax) / extra : 0.0f);
        verticalScrollBar->UpdateLook();
        // Read back from the bar, not taken from the formula, so that any adjustment made by
        // SetValue is not mistaken for an outside change.
        m_wroteVertical = verticalScrollBar->value();
    }
    if (horizontalScrollBar) {
        const float extra = c.width() - v.width();
        horizontalScrollBar->barSize = extra > 0.0f ? v.width() / c.width() : 1.0f;
        horizontalScrollBar->SetValue(extra > 0.0f ? (v.xMin - c.xMin) / extra : 0.0f);
        horizontalScrollBar->UpdateLook();
        m_wroteHorizontal = horizontalScrollBar->value();
    }
}

// Inverts the formulas of UpdateScrollBars(). In the example there, a bar set to 1 gives 100 + 1 *
// 200 - 200 = 100, which lifts the content's bottom edge to the view's. A negative recorded value
// means this view has not written the bar yet, so there is nothing to compare with.
bool UIScrollView::FollowScrollBars(const Extents& e) {
    const UIRect &v = e.view, &c = e.content;
    glm::vec2 move{0.0f};
    if (verticalScrollBar && m_wroteVertical >= 0.0f && verticalScrollBar->value() != m_wroteVertical) {
        const float extra = c.height() - v.height();
        if (extra > 0.0f)
            move.y = v.yMax + verticalScrollBar->value() * extra - c.yMax;
    }
    if (horizontalScrollBar && m_wroteHorizontal >= 0.0f &&
        horizontalScrollBar->value() != m_wroteHorizontal) {
        const float extra = c.width() - v.width();
        if (extra > 0.0f)
            move.x = v.xMin - horizontalScrollBar->value() * extra - c.xMin;
    }
    if (move == glm::vec2(0.0f))
        return false;
    // Old momentum would carry the content away from the place just requested.
    m_velocity = glm::vec2(0.0f);
    MoveContent(move);
    return true;
}

// A press stops coasting at once, and while it is held without a drag Update() applies neither
// momentum nor spring.
void UIScrollView::OnPress(bool pressed) {
    m_pressed = pressed;
    if (pressed)
        m_velocity = glm::vec2(0.0f);
}

void UIScrollView::OnDragStart(const glm::vec2&) {
    m_dragging = true;
    m_dragDelta = glm::vec2(0.0f);
}

void UIScrollView::OnDrag(const glm::vec2& delta) {
    const UIWidget* view = GetComponent<UIWidget>();
    if (!view)
        return;
    // Root pixels -> the view's frame (the content moves in it).
    glm::vec2 d = glm::vec2(glm::inverse(view->frameToRoot()) * glm::vec3(delta, 0.0f));
    d = Allowed(d);
    if (restrictWithinBounds) {
        // Past the edge the content follows the finger at half speed, a rubber band.
        const glm::vec2 o = Overshoot();
        if (o.x != 0.0f)
            d.x *= 0.5f;
        if (o.y != 0.0f)
            d.y *= 0.5f;
    }
    MoveContent(d);
    // Summed because several drag events can arrive between two updates; Update() turns the total
    // into a velocity.
    m_dragDelta += d;
}

void UIScrollView::OnDragEnd() {
    m_dragging = false;
}

// Y points up, so a positive step lowers the content, by 40 with the default factor. Movement in
// both directions also uses the vertical axis. No limit is applied here; the spring in Update()
// corrects an overshoot.
void UIScrollView::OnScroll(float steps) {
    if (movement == UIScrollMovement::Horizontal)
        MoveContent({steps * scrollWheelFactor, 0.0f});
    else
        MoveContent({0.0f, -steps * scrollWheelFactor});
}

// Passes each set pointer through the clone map, so a copied view can refer to its own copied
// content and bars.
void UIScrollView::RemapReferences(const CloneMap& map) {
    if (content)
        map.Remap(content);
    if (horizontalScrollBar)
        map.Remap(horizontalScrollBar);
    if (verticalScrollBar)
        map.Remap(verticalScrollBar);
}

void UIScrollView::Update() {
    const float dt = UIKit::RealDeltaTime();
    // The content's bounds walk every widget under it: measure once, and again only after the
    // content has moved.
    Extents extents;
    bool measured = false;
    const auto measure = [&]() -> const Extents& {
        if (!measured) {
            extents = Measure();
            measured = true;
        }
        return extents;
    };
    // Bars are followed before anything else moves the content, because UpdateScrollBars() at the
    // end overwrites their values. During a drag the finger has priority.
    if (!m_dragging && (verticalScrollBar || horizontalScrollBar) && FollowScrollBars(measure()))
        measured = false;
    if (m_dragging) {
        // Averages the previous velocity with this frame's to smooth uneven input. From rest, 10
        // pixels in 0.02 s is 500 per second and gives 250, then 375 if the next frame is the
        // same.
        if (dt > 0.0f)
            m_velocity = m_velocity * 0.5f + (m_dragDelta / dt) * 0.5f;
        m_dragDelta = glm::vec2(0.0f);
    } else if (!m_pressed && dt > 0.0f) {
        // Past an edge the momentum along that axis ends and the spring takes over.
        glm::vec2 o = restrictWithinBounds ? Overshoot(measure()) : glm::vec2(0.0f);
        if (o.x != 0.0f)
            m_velocity.x = 0.0f;
        if (o.y != 0.0f)
            m_velocity.y = 0.0f;
        // Exponential decay never reaches zero, so speeds of 1 pixel per second or less are cut to
        // a full stop.
        if (glm::length(m_velocity) > 1.0f) {
            MoveContent(m_velocity * dt);
            measured = false;
            m_velocity *= std::exp(-dampening * dt);
        } else {
            m_velocity = glm::vec2(0.0f);
        }
        // Measured again because the coasting step may just have crossed an edge.
        if (restrictWithinBounds) {
            o = Overshoot(measure());
            if (o.x != 0.0f)
                m_velocity.x = 0.0f;
            if (o.y != 0.0f)
                m_velocity.y = 0.0f;
            if (o != glm::vec2(0.0f)) {
                // The clamp keeps a long frame from throwing the content past the edge. At
                // strength 13 and dt = 0.02, k is 0.26, so an overshoot of 20 closes by 5.2; below
                // half a pixel the rest is closed at once.
                const float k = std::clamp(springStrength * dt, 0.0f, 1.0f);
                MoveContent(glm::length(o) < 0.5f ? o : o * k);
                measured = false;
            }
        }
    }
    if (verticalScrollBar || horizontalScrollBar)
        UpdateScrollBars(measure());
}

} // namespace engine
