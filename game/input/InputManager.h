// The player's controls in a race, and the back key everywhere. Every frame it fills the
// player bike's two axes from the device: steering from the tilt (the accelerometer's X,
// or its stand-in on a desktop), throttle and brake from touches in one of two schemes:
//   - tap-to-brake ("Control" 0): the bike accelerates by itself; -1 (brake, or reverse from
//     a standstill) while the screen is touched or the left mouse button held;
//   - two panels (any other value): -1 while the left panel is held, else +1 while the right
//     one is, else 0 (engine braking).
// On a desktop the keys stand in for the panels too: Down, S or Space (a gamepad's left
// trigger, B or X) brake; Up or W (right trigger, A) throttle.
// The back key ("Pause") calls the menu's back action in every screen.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <functional>

class Bike;
namespace engine {
class InputState;
}

class InputManager : public engine::ComponentT<InputManager> {
public:
    static inline InputManager* Me = nullptr;

    float InputAccScale = 1.5f; // base gain of tilt steering
    // Steering magnitude by |gain x accelerometer X| in 0..1.
    engine::AnimationCurve curvInputAcc = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // The race HUD's left and right panels (the HUD forwards its press events here).
    bool LeftPressed = false;
    bool RightPressed = false;
    void PanelLeftPressed() { LeftPressed = true; }
    void PanelLeftReleased() { LeftPressed = false; }
    void PanelRightPressed() { RightPressed = true; }
    void PanelRightReleased() { RightPressed = false; }

    // What the back key does; empty: the menu manager's GoBacK.
    std::function<void()> BackAction;

    // Steering target for an accelerometer X: s = clamp(scale x accX, -1, 1), then the
    // curve at |s| with the sign of s.
    static float SteeringTarget(float accelerometerX, float accelerationScale,
                                const engine::AnimationCurve& curve);

    // The mapping for one frame of `deltaSeconds` from `input` (Update uses the current
    // input record and frame time).
    void Step(const engine::InputState& input, float deltaSeconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
