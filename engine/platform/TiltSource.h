// The accelerometer's X on a machine that has none: a simulated tilt of the device, from
// the arrow keys or A and D, a gamepad's left stick, or (when asked for) the mouse's
// position across the window. The tilt eases towards where the controls point, the way a
// phone turns in the hands, and is written into InputState::acceleration() as gravity
// along the device's axes. With a real accelerometer present nothing is simulated.
//
// Tilt in g along the device's X (+ right), -1..1.
#pragma once

namespace engine {

class InputState;

struct TiltSettings {
    float maxTilt = 0.6f;        // g at a full key press or stick (0.6 g is about 37 degrees)
    float response = 6.0f;       // per second: share of the way to the target covered, x dt
    float stickDeadZone = 0.15f; // |stick| below this is rest
    bool mouse = false;          // steer by the mouse's distance from the window's middle
    float mouseDeadZone = 0.05f; // share of the half width around the middle that is rest
};

class TiltSource {
public:
    TiltSettings settings;

    // Once a frame after the events have been read. windowWidth in pixels (for the mouse).
    void Update(InputState& input, float deltaSeconds, int windowWidth);

    // Where the controls point now, -1..1 of maxTilt (keys, stick, mouse; the largest wins).
    static float ControlTarget(const InputState& input, const TiltSettings& settings, int windowWidth);

    float tiltX() const { return m_tilt; }

private:
    float m_tilt = 0.0f;
};

} // namespace engine
