// The game's window on SDL2 with an OpenGL ES 3.0 context, or the same thing with no
// display at all (SDL's "offscreen" video driver on EGL) for tests, benchmarks and
// screenshots. Creating it loads the GL functions (engine/render/Gl.h) for the context
// and sets Screen's size; destroying it unloads them.
//
// Input: keyboard, mouse, touches, the first game controller plugged in, and the device's
// accelerometer when SDL has one (phones); input() is also InputState::Current() while the
// window lives.
//
// One window at a time. Headless: WindowSettings::offscreen, or SDL_VIDEODRIVER=offscreen
// in the environment (set SDL_AUDIODRIVER=dummy too when audio is opened).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/InputState.h"

namespace engine {

struct WindowSettings {
    std::string title = "Moto Circuit";
    int width = 1280; // pixels
    int height = 720; // pixels
    bool offscreen = false;
    bool fullScreen = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // nullptr with the reason in `error` when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts a new input frame and reads every pending event into input().
    // Returns false once quitting was asked for (window closed, quit event).
    bool PumpEvents();
    // Shows the frame drawn since the last swap.
    void SwapBuffers();

    InputState& input() { return m_input; }
    const InputState& input() const { return m_input; }

    // Drawable size in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool offscreen() const { return m_offscreen; }
    // The SDL video driver in use ("offscreen", "x11", "wayland", ...).
    std::string videoDriver() const;

    // The colour of the frame being drawn (call before SwapBuffers): RGBA8, top row first.
    std::vector<std::uint8_t> ReadPixels() const;
    // One pixel, x from the left, y from the top.
    glm::u8vec4 ReadPixel(int x, int y) const;
    // Writes the frame being drawn as a PNG file; false (and an engine log error) on failure.
    bool Screenshot(const std::string& path) const;

private:
    Window() = default;

    void* m_window = nullptr;        // SDL_Window*
    void* m_context = nullptr;       // SDL_GLContext
    void* m_gamepad = nullptr;       // SDL_GameController*, the first one plugged in
    int m_gamepadId = -1;            // its joystick instance id
    void* m_accelerometer = nullptr; // SDL_Sensor*
    bool m_padSystem = false, m_sensorSystem = false;
    int m_width = 0;
    int m_height = 0;
    bool m_offscreen = false;
    InputState m_input;
};

// Writes RGBA8 pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine
