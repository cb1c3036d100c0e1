/*
 * Drives frames at real-time speed: Run measures how long the last pass took and hands that to
 * Frame, which clamps it before the tilt and the world see it. Draw is kept apart from the update
 * so that Screenshot can redraw the current state without moving the world on.
 */
#include "engine/platform/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/scene/World.h"

namespace engine {

WindowLoop::WindowLoop(Window& window, MainLoop& loop) : m_window(window), m_loop(loop) {}

bool WindowLoop::Frame(double deltaSeconds) {
    const bool open = m_window.PumpEvents();
    // With the default cap, a 3 s stall reaches the world as 0.1 s and a negative time as 0.
    // std::clamp requires maxDeltaTime to be at least 0.
    const double dt = std::clamp(deltaSeconds, 0.0, maxDeltaTime);
    // Comes after PumpEvents and before RunFrame, so the tilt works from this frame's input and is
    // ready when the world updates.
    m_tilt.Update(m_window.input(), static_cast<float>(dt), m_window.width());
    m_loop.RunFrame(dt);
    if (afterUpdate)
        afterUpdate();
    Draw();
    m_window.SwapBuffers();
    return open;
}

void WindowLoop::Draw() {
    m_renderer.SetOutputSize(m_window.width(), m_window.height());
    m_renderer.Render(m_loop.world());
    if (overlay)
        overlay(m_window.width(), m_window.height());
}

bool WindowLoop::Screenshot(const std::string& path) {
    Draw();
    return m_window.Screenshot(path);
}

std::uint64_t WindowLoop::Run(const std::function<bool()>& keepRunning, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto last = started;
    std::uint64_t frames = 0;
    // The swap waits for the display unless the window is offscreen; then the loop keeps
    // to the target frame rate itself rather than spinning.
    const bool selfPaced = m_window.offscreen();
    // The first frame has no measured time yet, so it assumes the target: 1/60 s at 60. The max
    // keeps a target of 0 or less from dividing by zero or going negative.
    double deltaSeconds = 1.0 / std::max(1, Application::targetFrameRate);
    for (;;) {
        const auto frameStart = Clock::now();
        const bool open = Frame(deltaSeconds);
        ++frames;
        // Tested after the frame, so at least one frame is run and the closing frame is counted
        // too.
        if (!open || (keepRunning && !keepRunning()))
            break;
        if (selfPaced) {
            const auto budget =
                std::chrono::duration<double>(1.0 / std::max(1, Application::targetFrameRate));
            // The deadline counts from the frame's start: at 50 frames a second, a frame that took
            // 12 ms sleeps about 8 ms, and one over 20 ms does not sleep.
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
        }
        const auto now = Clock::now();
        // Taken after the sleep, so the next step includes the pacing wait.
        deltaSeconds = std::chrono::duration<double>(now - last).count();
        last = now;
        if (maxSeconds > 0 && std::chrono::duration<double>(now - started).count() >= maxSeconds)
            break;
    }
    return frames;
}

} // namespace engine
