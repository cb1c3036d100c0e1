// The main loop of a world in a window. Once a frame: the window's events become the input
// record (with the simulated tilt when the machine has no accelerometer), the world runs one
// frame of the real time that passed (capped at maxDeltaTime), `afterUpdate` runs (audio),
// the renderer draws every live camera of the world, `overlay` draws over it (the UI), and
// the frame is shown. Frames are paced by the display's vsync, or to
// Application::targetFrameRate when nothing paces them (offscreen, vsync off).
//
// Offscreen the same loop renders frames for screenshots (Draw + Window::Screenshot).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/TiltSource.h"
#include "engine/render/Renderer.h"

namespace engine {

class MainLoop;
class Window;

class WindowLoop {
public:
    WindowLoop(Window& window, MainLoop& loop);

    Window& window() const { return m_window; }
    MainLoop& loop() const { return m_loop; }
    TiltSource& tilt() { return m_tilt; }

    std::function<void()> afterUpdate;                  // after the world's frame
    std::function<void(int width, int height)> overlay; // drawn over the world, pixels
    double maxDeltaTime = 0.1;                          // seconds, longest frame fed to the world

    // Frames until the window closes, `keepRunning` (checked after each frame) returns
    // false, or `maxSeconds` (> 0) of real time have gone. Returns the frames run.
    std::uint64_t Run(const std::function<bool()>& keepRunning = {}, double maxSeconds = 0);
    // One frame that took `deltaSeconds`: events, tilt, world, draw, swap. false once
    // quitting was asked for.
    bool Frame(double deltaSeconds);
    // Draws the world and the overlay into the frame being drawn (no update, no swap).
    void Draw();
    // Draw, then the frame as a PNG file.
    bool Screenshot(const std::string& path);

private:
    Window& m_window;
    MainLoop& m_loop;
    Renderer m_renderer;
    TiltSource m_tilt;
};

} // namespace engine
