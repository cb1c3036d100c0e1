/*
 * Turns touches, or the mouse, into begin, move, end, zoom and tap reports. DoPressEvent opens and
 * closes a press and records the finger, the start time and the pinch distance. Step runs each
 * frame: it measures the finger's travel while the press lasts and lets the smoothed delta die
 * away after release. The two share IsTouched, IsMoving and AxisSmooth, so whether a release
 * counts as a tap depends on what Step has done since the press.
 */
#include "game/input/GUIFreeTouch.h"

#include "engine/core/Screen.h"
#include "engine/platform/InputState.h"
#include "engine/scene/Time.h"
#include "game/input/MenuCalls.h"

#include <algorithm>

namespace {

float SqrLength(glm::vec2 v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

std::vector<engine::Touch> GUIFreeTouch::Fingers(const engine::InputState& input) {
    std::vector<engine::Touch> out;
    for (int i = 0; i < input.touchCount(); ++i)
        out.push_back(input.GetTouch(i));
    // The release is tested as well as the hold, so that the frame in which the button goes up
    // still yields a touch, with phase Ended.
    if (out.empty() && (input.GetMouseButton(engine::MouseButton::Left) ||
                        input.GetMouseButtonUp(engine::MouseButton::Left))) {
        engine::Touch mouse;
        mouse.fingerId = MouseFinger;
        mouse.position = input.mousePosition();
        mouse.phase = input.GetMouseButtonDown(engine::MouseButton::Left) ? engine::TouchPhase::Began
                      : input.GetMouseButtonUp(engine::MouseButton::Left) ? engine::TouchPhase::Ended
                                                                          : engine::TouchPhase::Moved;
        out.push_back(mouse);
    }
    return out;
}

void GUIFreeTouch::Start() {
    // On a screen 1920 pixels wide the gain is halved, so a drag over the same fraction of the
    // screen gives the same axis value. The check avoids dividing by a zero width.
    if (engine::Screen::width() > 0)
        Sensitivity *= 960.0f / static_cast<float>(engine::Screen::width());
}

void GUIFreeTouch::Update() {
    if (const engine::InputState* input = engine::InputState::Current())
        Step(*input, engine::Time::deltaTime());
}

void GUIFreeTouch::DoPressEvent(bool pressed) {
    static const engine::InputState none;
    const engine::InputState* input = engine::InputState::Current();
    DoPressEvent(pressed, input ? *input : none, static_cast<float>(engine::Time::time()));
}

void GUIFreeTouch::DoPressEvent(bool pressed, const engine::InputState& input, float now) {
    const std::vector<engine::Touch> fingers = Fingers(input);
    // If several fingers began in this frame, the last one in the list is tracked. Storing its
    // position here makes the first delta count from the touch-down point, not from where an
    // earlier drag ended.
    for (const engine::Touch& t : fingers)
        if (t.phase == engine::TouchPhase::Began) {
            FingerID = t.fingerId;
            PrevTouchPos = t.position;
        }
    // The count is taken only at press events, and Step uses it to choose between move and zoom
    // reports.
    touchCount = static_cast<int>(fingers.size());
    if (touchCount > 1)
        initTouchSqrDist = SqrLength(fingers[0].position - fingers[1].position);
    IsTouched = pressed;
    if (pressed) {
        StartPressTime = now;
        return;
    }
    // A short press is still a tap if Step has begun a move, provided the smoothed delta is
    // shorter than 1: (0.6, 0.6) has square 0.72 and passes, (1, 0.5) has 1.25 and does not.
    if (now - StartPressTime <= TapDuration && (!IsMoving || SqrLength(AxisSmooth) < 1.0f))
        ReportTap(input.pointerPosition());
    StartPressTime = 0.0f;
    // Move reports during the fling therefore carry a zero exact delta; only the smoothed one
    // lives on.
    ExactDelta = glm::vec2(0.0f);
}

void GUIFreeTouch::Step(const engine::InputState& input, float deltaSeconds) {
    // The negative start value makes the first frame count in full. Later frames move the average
    // by a fifth of the difference: 0.016 followed by a 0.036 frame gives 0.020.
    m_smoothDelta =
        m_smoothDelta < 0.0f ? deltaSeconds : m_smoothDelta + 0.2f * (deltaSeconds - m_smoothDelta);
    const std::vector<engine::Touch> fingers = Fingers(input);
    if (IsTouched) {
        for (const engine::Touch& t : fingers)
            if (t.fingerId == FingerID) {
                ExactDelta = t.position - PrevTouchPos;
                PrevTouchPos = t.position;
                break;
            }
        AxisDelta = AxisSmooth = ExactDelta * Sensitivity;
        if (!IsMoving) {
            ReportBeginMove(input.pointerPosition());
            IsMoving = true;
        }
    } else {
        // With Smoothing 10 and frames of 1/60 s, k is 0.1, so the fling loses a tenth of its
        // speed per frame. The clamp keeps a long frame from carrying the axis past zero.
        const float k = Smoothing > 0.0f ? std::clamp(60.0f / Smoothing * m_smoothDelta, 0.0f, 1.0f) : 1.0f;
        AxisSmooth += k * (glm::vec2(0.0f) - AxisSmooth);
        // The limit is on the squared length, so the fling ends below a length of 0.01. EndMove is
        // reported once, because IsMoving is cleared with it.
        if (SqrLength(AxisSmooth) < 0.0001f) {
            if (IsMoving) {
                ReportEndMove(input.pointerPosition());
                IsMoving = false;
            }
            return;
        }
        if (!IsMoving)
            return;
    }
    if (touchCount < 2) {
        ReportMove(input.pointerPosition());
    } else if (fingers.size() >= 2) {
        // Zoom reports the change in squared distance since the last step: fingers going from 100
        // to 110 pixels apart give 12100 - 10000 = 2100. Moving the baseline each time keeps the
        // reports incremental.
        const float d2 = SqrLength(fingers[0].position - fingers[1].position);
        ReportZoom(d2 - initTouchSqrDist);
        initTouchSqrDist = d2;
    }
}

void GUIFreeTouch::ReportBeginMove(glm::vec2 p) {
    if (listener.BeginMove)
        listener.BeginMove(p);
    else
        MenuCalls::FreeTouchBeginMove(p);
}

void GUIFreeTouch::ReportMove(glm::vec2 p) {
    if (listener.Move)
        listener.Move(AxisSmooth, ExactDelta, p);
    else
        MenuCalls::FreeTouchMove(AxisSmooth, ExactDelta, p);
}

void GUIFreeTouch::ReportEndMove(glm::vec2 p) {
    // The final value is the smoothed delta the fling had when it died out.
    if (listener.EndMove)
        listener.EndMove(p, AxisSmooth);
    else
        MenuCalls::FreeTouchEndMove(p, AxisSmooth);
}

void GUIFreeTouch::ReportZoom(float d) {
    if (listener.Zoom)
        listener.Zoom(d);
    else
        MenuCalls::FreeTouchZoom(d);
}

void GUIFreeTouch::ReportTap(glm::vec2 p) {
    if (listener.Tap)
        listener.Tap(p);
    else
        MenuCalls::FreeTouchTap(p);
}
