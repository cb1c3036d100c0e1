// Drags, flings, pinches and taps on the menus' 3D background (the garage camera turns with
// them). The UI kit reports presses on the component's widget through OnPress; every frame
// the component follows the tracked finger and reports the gesture to the menu manager:
// FreeTouch_BeginMove, FreeTouch_Move, FreeTouch_EndMove, FreeTouch_Zoom, FreeTouch_Tap.
// Idle -> dragging (finger down) -> flinging (finger up, the smoothed delta dying out) -> idle.
//
// On a desktop the left mouse button stands in for a finger when no finger is down.
// Positions in pixels from the bottom-left; times in seconds of game time.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class InputState;
struct Touch;
} // namespace engine

class GUIFreeTouch : public engine::ComponentT<GUIFreeTouch>, public engine::UIPressHandler {
public:
    // The finger id the mouse gets when it stands in for a finger.
    static constexpr std::int64_t MouseFinger = -2;

    float TapDuration = 0.125f; // longest press that counts as a tap, seconds
    float LongDuration = 0.5f;  // long-press length (nothing is attached to it)
    float Sensitivity = 1.0f;   // drag gain; x 960 / screen width once at start
    float Smoothing = 0.0f;     // fling decay (the menu sets it while dragging); 0 stops at once
    glm::vec2 AxisDelta{0.0f}, AxisSmooth{0.0f}, ExactDelta{0.0f};
    glm::vec2 PrevTouchPos{0.0f};
    bool IsTouched = false;
    bool IsMoving = false;
    std::int64_t FingerID = -1;
    int touchCount = 0;
    float initTouchSqrDist = 0.0f;
    float StartPressTime = 0.0f;

    // Where the gestures go; an empty hook calls the menu manager's FreeTouch_ method.
    struct Listener {
        std::function<void(glm::vec2 screenPos)> BeginMove;
        std::function<void(glm::vec2 smoothAxis, glm::vec2 exactDelta, glm::vec2 screenPos)> Move;
        std::function<void(glm::vec2 screenPos, glm::vec2 finalValue)> EndMove;
        std::function<void(float sqrDistant)> Zoom;
        std::function<void(glm::vec2 screenPos)> Tap;
    } listener;

    // The UI kit: a press on the widget began (true) or ended (false).
    void OnPress(bool pressed) override { DoPressEvent(pressed); }
    void DoPressEvent(bool pressed);
    // The same against an explicit input record and time (tests, tools).
    void DoPressEvent(bool pressed, const engine::InputState& input, float now);
    // One frame's gesture step.
    void Step(const engine::InputState& input, float deltaSeconds);

protected:
    void Start() override;
    void Update() override;

private:
    // The touches of the frame, with the mouse standing in when no finger is down.
    static std::vector<engine::Touch> Fingers(const engine::InputState& input);
    void ReportBeginMove(glm::vec2 p);
    void ReportMove(glm::vec2 p);
    void ReportEndMove(glm::vec2 p);
    void ReportZoom(float d);
    void ReportTap(glm::vec2 p);

    float m_smoothDelta = -1.0f; // smoothed frame time, seconds (< 0 before the first frame)
};
