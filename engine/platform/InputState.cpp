/*
 * Keeps the player's input in two kinds: levels that last until changed, such as held keys and
 * axes, and per-frame marks that BeginFrame wipes, such as presses, wheel steps and text. The
 * setters find presses and releases by comparing the new state with the stored one, so BeginFrame
 * has to run before a frame's events are fed in. Touches live in a list, where a finished one
 * stays readable until the next BeginFrame.
 */
#include "engine/platform/InputState.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    m_pressed.fill(false);
    m_released.fill(false);
    m_mousePressed.fill(false);
    m_mouseReleased.fill(false);
    m_mouseWheel = 0.0f;
    m_padPressed.fill(false);
    m_text.clear();
    // Finished touches go first, because the loop below would turn them back into Stationary ones.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void InputState::SetKey(Key key, bool down) {
    const int i = Index(key);
    // Index 0 is Key::Unknown, so keys without a mapping are dropped here.
    if (i <= 0 || i >= kKeys)
        return;
    // Only a change of state counts, so key auto-repeat gives no second press. Down and up within
    // one frame leave both marks set and the key not held.
    if (down && !m_keys[i])
        m_pressed[i] = true;
    if (!down && m_keys[i])
        m_released[i] = true;
    m_keys[i] = down;
}

void InputState::SetMouseButton(MouseButton button, bool down) {
    const int i = static_cast<int>(button);
    if (i < 0 || i >= kButtons)
        return;
    if (down && !m_mouse[i])
        m_mousePressed[i] = true;
    if (!down && m_mouse[i])
        m_mouseReleased[i] = true;
    m_mouse[i] = down;
}

void InputState::SetGamepadConnected(bool connected) {
    m_gamepadConnected = connected;
    if (!connected) { // nothing stays held on a pad that went away
        m_axes.fill(0.0f);
        m_pad.fill(false);
    }
}

void InputState::SetGamepadAxis(GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i >= kAxes)
        return;
    const bool trigger = axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight;
    m_axes[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputState::SetGamepadButton(GamepadButton button, bool down) {
    const int i = static_cast<int>(button);
    if (i < 0 || i >= kPad)
        return;
    if (down && !m_pad[i])
        m_padPressed[i] = true;
    m_pad[i] = down;
}

bool InputState::GetButton(std::string_view name) const {
    if (name == "Pause")
        return GetKey(Key::Back) || GetKey(Key::Escape) || GetGamepadButton(GamepadButton::Back);
    return false;
}

bool InputState::GetButtonDown(std::string_view name) const {
    if (name == "Pause") // the window reports Escape as Back too: still one press this frame
        return GetKeyDown(Key::Back) || GetKeyDown(Key::Escape) || GetGamepadButtonDown(GamepadButton::Back);
    return false;
}

// Finished touches are skipped, so a finger id reused within the frame gets an entry of its own.
// The pointer holds only until m_touches gains or loses an entry.
Touch* InputState::FindTouch(std::int64_t fingerId) {
    for (Touch& t : m_touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void InputState::TouchDown(std::int64_t fingerId, const glm::vec2& position) {
    if (Touch* t = FindTouch(fingerId)) { // a lost "up": treat as a fresh touch
        t->position = position;
        t->deltaPosition = glm::vec2(0.0f);
        t->phase = TouchPhase::Began;
        return;
    }
    m_touches.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void InputState::TouchMove(std::int64_t fingerId, const glm::vec2& position) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    // Moves add up over the frame: x going 10, 14, 11 gives a delta of +1.
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began outlasts moves in the same frame, so readers still see the touch start.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(std::int64_t fingerId, const glm::vec2& position, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

} // namespace engine
