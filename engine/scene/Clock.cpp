/*
 * Splits each frame's real time into unscaled time, capped and scaled game time, and whole fixed
 * steps. BeginFrame fills the accumulator that TakeFixedSteps drains, so it has to come first in a
 * frame.
 */
#include "engine/scene/Clock.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Clock::BeginFrame(double realDeltaSeconds) {
    const double real = std::max(0.0, realDeltaSeconds);
    ++m_frameCount;
    m_unscaledDeltaTime = static_cast<float>(real);
    m_unscaledTime += real;
    m_realtime += real;
    // The cap applies before the scale: a 1 s hitch at timeScale 2 adds 2/3 s with the default
    // cap.
    const double scaled = std::min(real, static_cast<double>(m_maximumDeltaTime)) * m_timeScale;
    m_deltaTime = static_cast<float>(scaled);
    m_time += scaled;
    m_fixedAccumulator += scaled;
}

int Clock::TakeFixedSteps() {
    // The tolerance absorbs rounding so that, e.g., five 1/60 s frames cannot fall a
    // hair short of owing their step.
    const double step = m_fixedDeltaTime;
    int steps = 0;
    // With 0.05 s owed and a 0.02 s step this yields 2 steps; 0.01 s carries over.
    while (m_fixedAccumulator + 1e-9 >= step) {
        m_fixedAccumulator -= step;
        ++steps;
    }
    m_fixedAccumulator = std::max(0.0, m_fixedAccumulator);
    return steps;
}

void Clock::BeginFixedStep() {
    m_fixedTime += m_fixedDeltaTime;
    m_inFixedStep = true;
}

void Clock::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Clock::SetFixedDeltaTime: the step must be above 0 seconds");
    m_fixedDeltaTime = seconds;
}

void Clock::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Clock::SetMaximumDeltaTime: the cap must be above 0 seconds");
    m_maximumDeltaTime = seconds;
}

} // namespace engine
