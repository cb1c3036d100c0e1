// The time of one World, advanced once per frame by the main loop. All times are in
// seconds. Absolute times are doubles (no drift over long runs); steps are floats.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Starts a frame that took `realDeltaSeconds` of real time (>= 0): advances the
    // unscaled clock by it, and game time by min(it, maximumDeltaTime) * timeScale.
    void BeginFrame(double realDeltaSeconds);
    // How many fixed steps game time now owes (consumes them; call once per frame).
    int TakeFixedSteps();
    // Marks the start/end of one fixed step: fixedTime advances by fixedDeltaTime, and
    // while inside, Time::deltaTime()/time() report the fixed step's values.
    void BeginFixedStep();
    void EndFixedStep() { m_inFixedStep = false; }
    bool inFixedStep() const { return m_inFixedStep; }

    double time() const { return m_inFixedStep ? m_fixedTime : m_time; } // game time
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    double frameTime() const { return m_time; } // game time of the frame, even in a fixed step
    double unscaledTime() const { return m_unscaledTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double fixedTime() const { return m_fixedTime; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    // Real time since the world started; headless runs advance it with the frame time.
    double realtimeSinceStartup() const { return m_realtime; }
    // Number of the current frame: 0 before the first frame, 1 during the first.
    std::uint64_t frameCount() const { return m_frameCount; }

    // Game time runs at timeScale times real time: 0 pauses game time, fixed steps,
    // Invoke and WaitForSeconds. Negative values are clamped to 0.
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    // Length of a physics step (default 0.02 s); must be > 0.
    void SetFixedDeltaTime(float seconds);
    // Cap on one frame's unscaled step before scaling (default 1/3 s), so a hitch
    // cannot make the physics spiral.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);

private:
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_realtime = 0.0;
    double m_fixedAccumulator = 0.0;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
