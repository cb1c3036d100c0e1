// What the player did since the last frame: keys, mouse, touches, a gamepad, the device's
// accelerometer, the back key and quit requests. The window backend fills it from its
// events (Window::PumpEvents); tests and the headless runner can feed it directly with the
// setters. Components reach the record of the running game through InputState::Current().
//
// Positions are in pixels with the origin at the bottom-left of the window and y up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Return, Space, Tab, Backspace,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Back, // the phone's back key (Escape on the desktop also reports it)
    Count
};
// clang-format on

enum class MouseButton : std::uint8_t { Left, Middle, Right, Count };

// clang-format off
enum class GamepadAxis : std::uint8_t {
    LeftX, LeftY,             // -1..1, +x right, +y up
    RightX, RightY,           // -1..1
    TriggerLeft, TriggerRight, // 0..1
    Count
};
enum class GamepadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t fingerId = 0;
    glm::vec2 position{0.0f};      // pixels
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // The record the running game reads (set by the window, or by a test); nullptr when none.
    static InputState* Current() { return s_current; }
    static void SetCurrent(InputState* input) { s_current = input; }

    // Start of a frame: forgets this frame's presses and releases, drops ended touches
    // and marks the others stationary until they move again.
    void BeginFrame();

    // --- keys ---
    void SetKey(Key key, bool down);
    bool GetKey(Key key) const { return m_keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_pressed[Index(key)]; } // went down this frame
    bool GetKeyUp(Key key) const { return m_released[Index(key)]; }  // went up this frame

    // --- mouse ---
    void SetMousePosition(const glm::vec2& position) { m_mousePosition = position; }
    void SetMouseButton(MouseButton button, bool down);
    void AddMouseWheel(float steps) { m_mouseWheel += steps; }
    const glm::vec2& mousePosition() const { return m_mousePosition; }
    bool GetMouseButton(MouseButton b) const { return m_mouse[static_cast<int>(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return m_mousePressed[static_cast<int>(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return m_mouseReleased[static_cast<int>(b)]; }
    float mouseWheel() const { return m_mouseWheel; } // steps this frame, + away from the user

    // --- touches ---
    void TouchDown(std::int64_t fingerId, const glm::vec2& position);
    void TouchMove(std::int64_t fingerId, const glm::vec2& position);
    void TouchUp(std::int64_t fingerId, const glm::vec2& position, bool canceled = false);
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(index); }

    // The primary pointer: a finger on the screen or the left mouse button.
    bool primaryPointerDown() const { return !m_touches.empty() || GetMouseButton(MouseButton::Left); }
    // The engine's current pointer position: the first touch, else the mouse.
    glm::vec2 pointerPosition() const { return m_touches.empty() ? m_mousePosition : m_touches[0].position; }

    // --- gamepad (the first one connected) ---
    void SetGamepadConnected(bool connected);
    bool gamepadConnected() const { return m_gamepadConnected; }
    void SetGamepadAxis(GamepadAxis axis, float value);
    float GetGamepadAxis(GamepadAxis axis) const { return m_axes[static_cast<int>(axis)]; }
    void SetGamepadButton(GamepadButton button, bool down);
    bool GetGamepadButton(GamepadButton b) const { return m_pad[static_cast<int>(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return m_padPressed[static_cast<int>(b)]; }

    // --- typed text (UTF-8) of this frame, for text fields ---
    void AddText(std::string_view utf8) { m_text.append(utf8); }
    const std::string& text() const { return m_text; }

    // --- named buttons ---
    // "Pause": the back key (Escape on a desktop, the phone's back key, a gamepad's Back).
    // Unknown names are never down.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;

    // --- device ---
    // Gravity and motion in g along the device's axes (x right, y up, z out of the screen).
    void SetAcceleration(const glm::vec3& a) { m_acceleration = a; }
    const glm::vec3& acceleration() const { return m_acceleration; }
    // Whether a real accelerometer feeds acceleration() (a phone); otherwise a TiltSource
    // may write a simulated tilt into it.
    void SetAccelerometerPresent(bool present) { m_accelerometerPresent = present; }
    bool accelerometerPresent() const { return m_accelerometerPresent; }

    void RequestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

private:
    static int Index(Key k) { return static_cast<int>(k); }
    Touch* FindTouch(std::int64_t fingerId);

    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kButtons = static_cast<int>(MouseButton::Count);
    std::array<bool, kKeys> m_keys{};
    std::array<bool, kKeys> m_pressed{};
    std::array<bool, kKeys> m_released{};
    std::array<bool, kButtons> m_mouse{};
    std::array<bool, kButtons> m_mousePressed{};
    std::array<bool, kButtons> m_mouseReleased{};
    glm::vec2 m_mousePosition{0.0f};
    float m_mouseWheel = 0.0f;
    std::vector<Touch> m_touches;
    std::string m_text;
    static constexpr int kAxes = static_cast<int>(GamepadAxis::Count);
    static constexpr int kPad = static_cast<int>(GamepadButton::Count);
    std::array<float, kAxes> m_axes{};
    std::array<bool, kPad> m_pad{};
    std::array<bool, kPad> m_padPressed{};
    bool m_gamepadConnected = false;
    glm::vec3 m_acceleration{0.0f, -1.0f, 0.0f};
    bool m_accelerometerPresent = false;
    bool m_quit = false;
    static inline InputState* s_current = nullptr;
};

} // namespace engine
