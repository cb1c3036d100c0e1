// Routes pointer input to the widgets of its UIRoot (the camera sits on a child object of the
// root, by convention named "UICamera"). Each frame Process() hit-tests the mouse and every
// touch against the root's widgets, top-most first (the last drawn; see UIWidget.h), and
// sends the events of UIEvents.h to the components of the hit object:
//  - press: OnPress(true) when a button or finger goes down on it, OnPress(false) to the same
//    object when it goes up (wherever the pointer is then);
//  - click: OnClick on release over the pressed object, unless the press became a drag;
//  - drag: once the pointer has moved dragThreshold virtual pixels, OnDragStart/OnDrag/
//    OnDragEnd to the nearest drag handler on the pressed object or its parents;
//  - hover (mouse only): OnHover(true/false) as the top-most object under the mouse changes;
//  - scroll: the mouse wheel to the nearest scroll handler under the mouse;
//  - select: a click on an object with a select handler selects it; a press elsewhere
//    deselects it.
// A widget is a hit target when it is active, its final alpha is at least 0.01, the point
// lies in its rectangle (rotation and scale included) and inside every clipping panel above
// it, and it has raycastTarget set or a component implementing one of those interfaces.
// A touch that began and ended between two frames still presses and clicks.
// Every touch is a pointer of its own (two thumbs hold two panels); the left mouse button is
// one more. Works on unscaled time: menus respond while the game is paused.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class InputState;
class UIRoot;
class UIWidget;

class UICamera : public ComponentT<UICamera> {
public:
    float dragThreshold = 8.0f;       // virtual pixels, mouse
    float touchDragThreshold = 16.0f; // virtual pixels, touches

    // Handles this frame's input for the root above this camera. The root's screen size is
    // set to width x height first (pixels, as InputState positions are).
    void Process(const InputState& input, int screenWidth, int screenHeight);

    // The top-most hit target at a point in root virtual pixels (nullptr when none).
    static UIWidget* HitTest(UIRoot& root, const glm::vec2& virtualPoint);

    // true while some pointer is down on a widget of this root (the game can ignore the
    // press for its own controls).
    bool isPointerOverUI() const { return m_overUI; }

    // Where the pointer of the event being delivered is (root virtual pixels); handlers read
    // it inside OnPress/OnDrag/OnClick (a slider sets its value from it).
    static glm::vec2 eventPosition() { return s_eventPosition; }

    // Every live UI camera of the world (the order they became live).
    static std::vector<UICamera*> All(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        std::uint64_t pressed = 0; // object id of the press target, 0 = none
        glm::vec2 start{0.0f}, last{0.0f};
        bool dragging = false;
        std::uint64_t dragTarget = 0; // object id of the drag handler's object
    };
    void Down(std::int64_t id, const glm::vec2& p);
    void Move(std::int64_t id, const glm::vec2& p, float threshold);
    void Up(std::int64_t id, const glm::vec2& p);

    static glm::vec2 s_eventPosition;
    UIRoot* m_root = nullptr;
    std::map<std::int64_t, Pointer> m_pointers; // -1 = the mouse, otherwise finger ids
    std::uint64_t m_hovered = 0;
    std::uint64_t m_selected = 0;
    bool m_overUI = false;
    bool m_mouseSeen = false;
};

} // namespace engine
