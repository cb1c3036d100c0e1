/*
 * Turns one frame of mouse, touch and wheel input into events on the objects of a UI tree. Process
 * lays the root out, indexes its active objects by id and converts positions to root virtual
 * pixels; it then feeds each pointer through Down, Move and Up, which share one Pointer record per
 * pointer id. HitTest picks the widget from the layout's cached values, so Layout has to run
 * before it. Between frames, presses, hover and selection are held as object ids and resolved
 * through the index, so an object that has gone or become inactive simply gets no event.
 */
#include "engine/ui/UICamera.h"

#include <exception>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/InputState.h"
#include "engine/render/LiveList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// Set before each batch of events is sent, so that a handler reads the position belonging to its
// own event.
glm::vec2 UICamera::s_eventPosition{0.0f};

namespace {

// Collects the enabled components of one object that implement H. The list is complete before a
// handler runs, so the component indices are not being walked while handlers change the object.
template <class H> std::vector<H*> Handlers(const GameObject& go) {
    std::vector<H*> out;
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (!c.isActiveAndEnabled())
            continue;
        // The handler interfaces are unrelated to Component, so this is a cross cast that needs
        // the run-time type.
        if (H* h = dynamic_cast<H*>(&c))
            out.push_back(h);
    }
    return out;
}

// Handlers may throw; like the engine's lifecycle calls, a failing handler is logged and
// the frame goes on.
template <class H, class F> void Send(GameObject* go, F&& call, const char* what) {
    // Callers pass Lookup and hit-test results straight in; null means nobody receives the event.
    if (!go)
        return;
    for (H* h : Handlers<H>(*go)) {
        // The try sits inside the loop, so one failing handler does not keep the event from the
        // object's other handlers.
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Error(std::string("UI ") + what + " on '" + go->name() + "' failed: " + e.what());
        }
    }
}

// Nearest object with an enabled H, starting at go itself. The object holding the UIRoot is still
// tested, then the climb stops, so handlers above the UI are not reached.
template <class H> GameObject* FindUp(GameObject* go) {
    for (GameObject* g = go; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
        if (!Handlers<H>(*g).empty())
            return g;
        if (g->GetComponent<UIRoot>())
            break;
    }
    return nullptr;
}

// Live objects of the root's subtree by id, so that pointers to objects destroyed since a
// press are never followed.
void Index(GameObject& go, std::unordered_map<std::uint64_t, GameObject*>& out) {
    // An inactive object ends the descent, since its children are inactive in the hierarchy too.
    if (!go.activeInHierarchy())
        return;
    out[go.id()] = &go;
    for (std::size_t i = 0; i < go.transform().childCount(); ++i)
        Index(go.transform().GetChild(i).gameObject(), out);
}

// Rebuilt for the current root at each Process call; Lookup answers for that root alone.
std::unordered_map<std::uint64_t, GameObject*> g_index;

GameObject* Lookup(std::uint64_t id) {
    if (id == 0)
        return nullptr;
    auto it = g_index.find(id);
    return it == g_index.end() ? nullptr : it->second;
}

// A hit on a widget that ignores input swallows the press: nothing takes it.
UIWidget* Pressable(UIWidget* hit) {
    return hit && hit->cached().inputIgnored ? nullptr : hit;
}

} // namespace

UIWidget* UICamera::HitTest(UIRoot& root, const glm::vec2& p) {
    const std::vector<UIWidget*>& order = root.drawOrder();
    // Back to front through the draw order, so the first match is the one drawn on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UIWidget* w = *it;
        const UIWidget::Cached& c = w->cached();
        if (!c.hitTarget || c.alpha < 0.01f || !w->isActiveAndEnabled())
            continue;
        // The clip is tested in root coordinates, while the widget's own rectangle is tested after
        // fromRoot has carried the point into its space, which accounts for rotation and scale.
        if (c.clipped && !c.clip.Contains(p))
            continue;
        if (c.ownRect.Contains(uiframe::Apply(c.fromRoot, p)))
            return w;
    }
    return nullptr;
}

void UICamera::OnEnable() {
    LiveList<UICamera>::Add(this);
}

void UICamera::OnDisable() {
    LiveList<UICamera>::Remove(this);
    // Presses in progress are dropped without release or drag-end events.
    m_pointers.clear();
    m_hovered = m_selected = 0;
}

std::vector<UICamera*> UICamera::All(World& world) {
    std::vector<UICamera*> out;
    for (UICamera* c : LiveList<UICamera>::items())
        if (&c->world() == &world && c->isActiveAndEnabled())
            out.push_back(c);
    return out;
}

void UICamera::Process(const InputState& input, int screenWidth, int screenHeight) {
    m_root = gameObject().GetComponentInParent<UIRoot>();
    if (!m_root)
        return;
    // The size must be set before Layout, and both must precede the index, the coordinate
    // conversion and the hit tests below.
    m_root->SetScreenSize(screenWidth, screenHeight);
    m_root->Layout();
    g_index.clear();
    Index(m_root->gameObject(), g_index);

    const glm::vec2 mouse = m_root->ScreenToVirtual(input.mousePosition());

    // The mouse counts once it has moved or pressed (a touch-only device leaves it at 0, 0).
    if (input.mousePosition() != glm::vec2(0.0f) || input.GetMouseButton(MouseButton::Left) ||
        input.GetMouseButtonUp(MouseButton::Left))
        m_mouseSeen = true;
    // Hover first (the mouse got there before it pressed), and only while no press holds it.
    if (m_mouseSeen && !m_pointers.count(-1)) {
        UIWidget* hit = Pressable(HitTest(*m_root, mouse));
        const std::uint64_t now = hit ? hit->gameObject().id() : 0;
        // Events go out on a change only: the old object hears false before the new one hears
        // true, and id 0 stands for no object.
        if (now != m_hovered) {
            s_eventPosition = mouse;
            Send<UIHoverHandler>(
                Lookup(m_hovered), [](UIHoverHandler& h) { h.OnHover(false); }, "hover");
            m_hovered = now;
            Send<UIHoverHandler>(
                hit ? &hit->gameObject() : nullptr, [](UIHoverHandler& h) { h.OnHover(true); }, "hover");
        }
    }
    // Mouse: move, then press, then release, so a press and release in one frame still clicks.
    if (m_pointers.count(-1))
        Move(-1, mouse, dragThreshold);
    if (input.GetMouseButtonDown(MouseButton::Left))
        Down(-1, mouse);
    if (input.GetMouseButtonUp(MouseButton::Left) && m_pointers.count(-1))
        Up(-1, mouse);

    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        const glm::vec2 p = m_root->ScreenToVirtual(t.position);
        switch (t.phase) {
        case TouchPhase::Began:
            Down(t.fingerId, p);
            break;
        case TouchPhase::Moved:
            // A finger first met while moving has no record yet, so its press starts here.
            if (m_pointers.count(t.fingerId))
                Move(t.fingerId, p, touchDragThreshold);
            else
                Down(t.fingerId, p);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (m_pointers.count(t.fingerId)) {
                // The last stretch of movement counts first: if it crosses the threshold, the
                // release ends a drag instead of clicking.
                Move(t.fingerId, p, touchDragThreshold);
                // A cancelled touch is released far outside the layout, so the hit test in Up
                // misses and no click follows.
                Up(t.fingerId, t.phase == TouchPhase::Canceled ? glm::vec2(-1e9f) : p);
            } else if (t.phase == TouchPhase::Ended) {
                // Down and up between two frames (a quick tap on a slow frame): still a tap.
                Down(t.fingerId, p);
                Up(t.fingerId, p);
            }
            break;
        }
    }

    if (input.mouseWheel() != 0.0f) {
        UIWidget* hit = Pressable(HitTest(*m_root, mouse));
        s_eventPosition = mouse;
        const float steps = input.mouseWheel();
        Send<UIScrollHandler>(
            FindUp<UIScrollHandler>(hit ? &hit->gameObject() : nullptr),
            [steps](UIScrollHandler& h) { h.OnScroll(steps); }, "scroll");
    }

    // Worked out after all events, so a press and release within one frame leaves it false.
    m_overUI = false;
    for (const auto& [id, p] : m_pointers)
        if (p.pressed)
            m_overUI = true;
}

void UICamera::Down(std::int64_t id, const glm::vec2& p) {
    if (m_pointers.count(id))
        Up(id, p); // a lost release: end the old press first
    UIWidget* hit = Pressable(HitTest(*m_root, p));
    Pointer ptr;
    ptr.start = ptr.last = p;
    ptr.pressed = hit ? hit->gameObject().id() : 0;
    // Stored even when nothing was hit: the record holds off hover, and a finger sliding onto a
    // widget later does not press it.
    m_pointers[id] = ptr;
    s_eventPosition = p;
    // A press anywhere but on the selected object takes the keyboard focus away.
    if (m_selected && m_selected != ptr.pressed) {
        Send<UISelectHandler>(
            Lookup(m_selected), [](UISelectHandler& h) { h.OnSelect(false); }, "deselect");
        m_selected = 0;
    }
    Send<UIPressHandler>(
        hit ? &hit->gameObject() : nullptr, [](UIPressHandler& h) { h.OnPress(true); }, "press");
}

void UICamera::Move(std::int64_t id, const glm::vec2& p, float threshold) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end())
        return;
    Pointer& ptr = it->second;
    if (p == ptr.last)
        return;
    s_eventPosition = p;
    if (!ptr.dragging && ptr.pressed) {
        const glm::vec2 d = p - ptr.start;
        // Squared lengths avoid a root: with threshold 8, a move of (6, 6) gives 72 > 64 and
        // starts a drag. Without a drag handler the press stays a possible click however far it
        // travels.
        if (glm::dot(d, d) > threshold * threshold) {
            if (GameObject* target = FindUp<UIDragHandler>(Lookup(ptr.pressed))) {
                ptr.dragging = true;
                ptr.dragTarget = target->id();
                const glm::vec2 start = ptr.start;
                Send<UIDragHandler>(
                    target, [&](UIDragHandler& h) { h.OnDragStart(start); }, "drag start");
                // Rewinding to the start makes the first OnDrag cover the whole distance,
                // including the part spent reaching the threshold.
                ptr.last = start;
            }
        }
    }
    if (ptr.dragging) {
        const glm::vec2 delta = p - ptr.last;
        Send<UIDragHandler>(
            Lookup(ptr.dragTarget), [&](UIDragHandler& h) { h.OnDrag(delta); }, "drag");
    }
    ptr.last = p;
}

void UICamera::Up(std::int64_t id, const glm::vec2& p) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end())
        return;
    // Copied because the erase destroys the record; handlers then run with the pointer already
    // released.
    const Pointer ptr = it->second;
    m_pointers.erase(it);
    s_eventPosition = p;
    GameObject* pressed = Lookup(ptr.pressed);
    Send<UIPressHandler>(
        pressed, [](UIPressHandler& h) { h.OnPress(false); }, "release");
    if (ptr.dragging) {
        Send<UIDragHandler>(
            Lookup(ptr.dragTarget), [](UIDragHandler& h) { h.OnDragEnd(); }, "drag end");
        return;
    }
    if (!pressed)
        return;
    // Layout again: the press may have changed the tree (a button that hides its popup).
    m_root->Layout();
    UIWidget* hit = Pressable(HitTest(*m_root, p));
    // Compared by object: the release must land on the very object pressed, not on a child or
    // parent.
    if (!hit || &hit->gameObject() != pressed)
        return;
    Send<UIClickHandler>(
        pressed, [](UIClickHandler& h) { h.OnClick(); }, "click");
    // Selection follows the click and looks at the pressed object alone, without climbing to
    // parents. Clicking the selected object again sends OnSelect(true) again.
    if (!Handlers<UISelectHandler>(*pressed).empty()) {
        m_selected = ptr.pressed;
        Send<UISelectHandler>(
            pressed, [](UISelectHandler& h) { h.OnSelect(true); }, "select");
    }
}

} // namespace engine
