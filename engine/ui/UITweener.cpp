/*
 * Advances a 0..1 factor by time and hands its eased value to Apply. Enabling and disabling the
 * component starts and stops playback.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIKit.h"

namespace engine {

void UITweener::PlayForward() {
    m_direction = 1;
    SetEnabled(true);
}

void UITweener::PlayReverse() {
    m_direction = -1;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    m_factor = m_direction > 0 ? 0.0f : 1.0f;
    m_delayLeft = -1.0f;
    Sample(m_factor);
}

void UITweener::Sample(float factor) {
    m_factor = std::clamp(factor, 0.0f, 1.0f);
    Apply(curve.Keys().empty() ? m_factor : curve.Evaluate(m_factor));
}

void UITweener::Step(float seconds) {
    // A negative m_delayLeft marks a run whose delay has not begun; zero means it is over.
    if (m_delayLeft < 0.0f)
        m_delayLeft = delay;
    if (m_delayLeft > 0.0f) {
        m_delayLeft -= seconds;
        if (m_delayLeft > 0.0f)
            return;
        // Time beyond the delay goes into the tween: 0.1 left and a 0.25 step leave 0.15.
        seconds = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    const float step = duration > 0.0f ? seconds / duration : 1.0f;
    float f = m_factor + static_cast<float>(m_direction) * step;
    bool finished = false;
    switch (style) {
    case UITweenStyle::Once:
        if (f >= 1.0f || f <= 0.0f) {
            f = std::clamp(f, 0.0f, 1.0f);
            finished = true;
        }
        break;
    case UITweenStyle::Loop:
        // Wraps both ways: 1.2 becomes 0.2, and -0.2 becomes 0.8.
        f -= std::floor(f);
        break;
    case UITweenStyle::PingPong:
        while (f > 1.0f || f < 0.0f) {
            f = f > 1.0f ? 2.0f - f : -f;
            m_direction = -m_direction;
        }
        break;
    }
    Sample(f);
    if (finished) {
        m_delayLeft = -1.0f;
        SetEnabled(false);
        // Disabling comes first so a callback can restart the tween, and the copy lets it change
        // onFinished during the loop.
        const auto calls = onFinished;
        for (const auto& call : calls)
            if (call)
                call();
    }
}

void UITweener::Update() {
    Step(ignoreTimeScale ? UIKit::RealDeltaTime() : Time::deltaTime());
}

} // namespace engine
