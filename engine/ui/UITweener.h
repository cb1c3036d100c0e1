// Base of the tweens: animates a value of the object's widget or transform from `from` to
// `to` over `duration` seconds after `delay`, on unscaled time by default (menus animate
// while the game is paused), through `curve` (factor 0..1 in, 0..1 out; empty = linear).
// Once plays forward and stops (the component disables itself and runs onFinished), Loop
// starts over, PingPong goes back and forth. Enabling the component plays it from where it
// is; PlayForward/PlayReverse/ResetToBeginning steer it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace engine {

enum class UITweenStyle { Once, Loop, PingPong };

class UITweener : public ComponentT<UITweener> {
public:
    float duration = 1.0f; // seconds
    float delay = 0.0f;    // seconds
    UITweenStyle style = UITweenStyle::Once;
    bool ignoreTimeScale = true;
    AnimationCurve curve;
    std::vector<std::function<void()>> onFinished;

    // Position in the tween, 0..1 (before the curve).
    float factor() const { return m_factor; }
    bool forward() const { return m_direction > 0; }
    void PlayForward();
    void PlayReverse();
    void ResetToBeginning();
    // Jumps to `factor` (0..1) and applies it.
    void Sample(float factor);
    // Advances by `seconds` and applies (what Update does with the frame time).
    void Step(float seconds);

protected:
    UITweener() = default;
    UITweener(const UITweener&) = default;
    void Update() override;
    // Writes the value for eased factor `f` (0..1, possibly overshooting with curves).
    virtual void Apply(float /*f*/) {}

private:
    float m_factor = 0.0f;
    float m_delayLeft = -1.0f; // < 0: delay not started yet
    int m_direction = 1;
};

} // namespace engine
