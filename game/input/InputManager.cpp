/*
 * Maps keys, gamepad, touch and tilt to the player bike's two axes once per frame, and runs the
 * back action when the pause button goes down. The axes are written only while the mission has a
 * player bike in Player mode; the pause button is read in any case. The panel flags are set and
 * cleared by separate press and release calls, and Step reads whatever state they hold.
 */
#include "game/input/InputManager.h"

#include "engine/platform/InputState.h"
#include "engine/scene/Time.h"
#include "game/input/MenuCalls.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

bool BrakeHeld(const engine::InputState& in) {
    return in.GetKey(Key::Down) || in.GetKey(Key::S) || in.GetKey(Key::Space) ||
           in.GetGamepadAxis(GamepadAxis::TriggerLeft) > 0.5f || in.GetGamepadButton(GamepadButton::B) ||
           in.GetGamepadButton(GamepadButton::X);
}

bool ThrottleHeld(const engine::InputState& in) {
    return in.GetKey(Key::Up) || in.GetKey(Key::W) || in.GetGamepadAxis(GamepadAxis::TriggerRight) > 0.5f ||
           in.GetGamepadButton(GamepadButton::A);
}

} // namespace

void InputManager::Awake() {
    Me = this;
}

void InputManager::OnDestroy() {
    // Another instance may have taken over Me since, and it must not be cleared by this one's end.
    if (Me == this)
        Me = nullptr;
}

float InputManager::SteeringTarget(float accelerometerX, float accelerationScale,
                                   const engine::AnimationCurve& curve) {
    // The curve is only asked about 0..1 and the sign is put back afterwards. With scale 1.5 and X
    // = -0.4, s is -0.6, the default linear curve gives 0.6 and the result is -0.6.
    const float s = std::clamp(accelerationScale * accelerometerX, -1.0f, 1.0f);
    const float target = curve.Evaluate(std::fabs(s));
    return s < 0.0f ? -target : target;
}

void InputManager::Update() {
    if (const engine::InputState* input = engine::InputState::Current())
        Step(*input, engine::Time::deltaTime());
}

void InputManager::Step(const engine::InputState& input, float deltaSeconds) {
    MissionManager* mission = MissionManager::Me;
    if (mission)
        mission->InputAccScale = InputAccScale; // the race reads the gain when it is prepared
    Bike* bike = mission ? mission->PlayerBike : nullptr;
    if (bike && bike->AIMode == AI_MODE::Player) {
        if (mission->ControlSettingMode != 0) {
            const bool left = LeftPressed || BrakeHeld(input);
            const bool right = RightPressed || ThrottleHeld(input);
            // Left is tested first, so holding both sides brakes.
            bike->BikeAxisVert = left ? -1.0f : right ? 1.0f : 0.0f;
        } else {
            bike->BikeAxisVert = input.primaryPointerDown() || BrakeHeld(input) ? -1.0f : 1.0f;
        }
        const float target = SteeringTarget(input.acceleration().x, mission->AccelerationScale, curvInputAcc);
        // Steering eases towards the target: at 0.02 s per frame k is 0.2, so from 0 towards 1 it
        // goes 0.2, then 0.36. The clamp stops frames longer than 0.1 s from overshooting.
        const float k = std::clamp(10.0f * deltaSeconds, 0.0f, 1.0f);
        bike->BikeAxisHor += k * (target - bike->BikeAxisHor);
    }
    if (input.GetButtonDown("Pause")) {
        if (BackAction)
            BackAction();
        else
            MenuCalls::GoBack();
    }
}
