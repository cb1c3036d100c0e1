/*
 * Turns keys, stick and mouse into a simulated gravity vector for machines without an
 * accelerometer. Update takes a target from ControlTarget, scales it by maxTilt, moves m_tilt part
 * of the way there and writes the result into the InputState. It reads held state, so the frame's
 * events must already be in.
 */
#include "engine/platform/TiltSource.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/InputState.h"

namespace engine {

float TiltSource::ControlTarget(const InputState& input, const TiltSettings& s, int windowWidth) {
    float keys = 0.0f;
    if (input.GetKey(Key::Right) || input.GetKey(Key::D) || input.GetGamepadButton(GamepadButton::DpadRight))
        keys += 1.0f;
    if (input.GetKey(Key::Left) || input.GetKey(Key::A) || input.GetGamepadButton(GamepadButton::DpadLeft))
        keys -= 1.0f;
    float target = keys;
    const float stick = input.GetGamepadAxis(GamepadAxis::LeftX);
    // Opposite keys have cancelled to 0 by now; a single direction is already 1, which the stick
    // cannot exceed.
    if (std::fabs(stick) > s.stickDeadZone && std::fabs(stick) > std::fabs(target)) {
        // The dead zone is taken out so that the stick's range still reaches a full tilt.
        const float live = (std::fabs(stick) - s.stickDeadZone) / (1.0f - s.stickDeadZone);
        // With the default dead zone a stick at 0.575 gives 0.425 / 0.85 = 0.5.
        target = std::copysign(std::min(live, 1.0f), stick);
    }
    if (s.mouse && windowWidth > 0) {
        const float half = 0.5f * static_cast<float>(windowWidth);
        const float m = std::clamp((input.mousePosition().x - half) / half, -1.0f, 1.0f);
        if (std::fabs(m) > s.mouseDeadZone && std::fabs(m) > std::fabs(target))
            target = std::copysign((std::fabs(m) - s.mouseDeadZone) / (1.0f - s.mouseDeadZone), m);
    }
    return std::clamp(target, -1.0f, 1.0f);
}

void TiltSource::Update(InputState& input, float deltaSeconds, int windowWidth) {
    if (input.accelerometerPresent())
        return;
    const float target = ControlTarget(input, settings, windowWidth) * settings.maxTilt;
    // At 60 frames a second the default response gives k = 0.1. The cap at 1 keeps a long frame
    // from overshooting the target.
    const float k = std::clamp(settings.response * std::max(deltaSeconds, 0.0f), 0.0f, 1.0f);
    m_tilt += k * (target - m_tilt);
    m_tilt = std::clamp(m_tilt, -1.0f, 1.0f);
    // Gravity as a device held upright and rolled by the tilt.
    input.SetAcceleration({m_tilt, -std::sqrt(std::max(0.0f, 1.0f - m_tilt * m_tilt)), 0.0f});
}

} // namespace engine
