#include "engine/platform/InputState.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    m_pressed.fill(false);
    m_released.fill(false);
    m_mousePressed.fill(false);
    m_mouseReleased.fill(false);
    m_mouseWheel = 0.0f;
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
    if (i <= 0 || i >= kKeys)
        return;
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
    t->deltaPosition += position - t->position;
    t->position = position;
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
