// The desktop's stand-in for the accelerometer, the gamepad record and the named "Pause"
// button.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/platform/InputState.h"
#include "engine/platform/TiltSource.h"

namespace engine::test {
namespace {

TEST(TiltSource, KeysTiltTowardsTheMaximumWithoutOvershootAndBack) {
    InputState in;
    TiltSource tilt;
    in.SetKey(Key::Right, true);
    float previous = 0.0f;
    // Two seconds at 60 frames a second, enough for the easing to arrive. Checking all the frames
    // catches an overshoot that has faded by the end.
    for (int i = 0; i < 120; ++i) {
        tilt.Update(in, 1.0f / 60.0f, 1280);
        EXPECT_GE(tilt.tiltX(), previous) << "frame " << i;
        EXPECT_LE(tilt.tiltX(), tilt.settings.maxTilt + 1e-6f);
        previous = tilt.tiltX();
    }
    EXPECT_NEAR(tilt.tiltX(), tilt.settings.maxTilt, 1e-3f);
    EXPECT_GT(tilt.tiltX(), 0.0f) << "right is +X";
    // Gravity of a device held upright and rolled by the tilt: unit length.
    EXPECT_NEAR(in.acceleration().x, tilt.tiltX(), 1e-6f);
    EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-5f);

    // After one frame the tilt has only begun to move: it eases, it does not jump.
    in.SetKey(Key::Right, false);
    // A steers left like the left arrow. The target flips to the far side at once, yet after one
    // frame the tilt must still be on the right.
    in.SetKey(Key::A, true);
    tilt.Update(in, 1.0f / 60.0f, 1280);
    EXPECT_GT(tilt.tiltX(), 0.0f);
    for (int i = 0; i < 120; ++i)
        tilt.Update(in, 1.0f / 60.0f, 1280);
    EXPECT_NEAR(tilt.tiltX(), -tilt.settings.maxTilt, 1e-3f);
}

// ControlTarget is the raw wish from -1 to 1, before Update eases towards it. Half stick fits a
// dead zone of 0.15 with the rest stretched to the full range: (0.575 - 0.15) / (1 - 0.15) = 0.5.
// Between key and stick the larger deflection wins. The mouse maps as (x - 500) / 500, so -500
// gives -2 and is clamped to -1. The first row has the mouse far to the right but steering by it
// off, so it must not count.
TEST(TiltSource, ControlTargetsFromKeysStickAndMouse) {
    struct Case {
        const char* what;
        Key key;
        float stick;
        bool mouse;   // mouse steering on
        float mouseX; // pixels of a 1000 wide window
        float target;
    } cases[] = {
        {"nothing", Key::Unknown, 0.0f, false, 900, 0.0f},
        {"left arrow", Key::Left, 0.0f, false, 0, -1.0f},
        {"D", Key::D, 0.0f, false, 0, 1.0f},
        {"stick in its dead zone", Key::Unknown, 0.1f, false, 0, 0.0f},
        {"half stick", Key::Unknown, 0.575f, false, 0, 0.5f},
        {"full stick left", Key::Unknown, -1.0f, false, 0, -1.0f},
        {"key beats a smaller stick", Key::Right, -0.5f, false, 0, 1.0f},
        {"mouse at the middle", Key::Unknown, 0.0f, true, 500, 0.0f},
        {"mouse at the right edge", Key::Unknown, 0.0f, true, 1000, 1.0f},
        {"mouse beyond the left edge", Key::Unknown, 0.0f, true, -500, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        TiltSettings s;
        // Key::Unknown stands for no key in this table.
        if (c.key != Key::Unknown)
            in.SetKey(c.key, true);
        in.SetGamepadAxis(GamepadAxis::LeftX, c.stick);
        s.mouse = c.mouse;
        in.SetMousePosition({c.mouseX, 300});
        EXPECT_NEAR(TiltSource::ControlTarget(in, s, 1000), c.target, 1e-5f);
    }
}

TEST(TiltSource, ARealAccelerometerIsLeftAlone) {
    InputState in;
    in.SetAccelerometerPresent(true);
    in.SetAcceleration({0.3f, -0.95f, 0.1f});
    in.SetKey(Key::Left, true);
    TiltSource tilt;
    // With the left key held for half a second the simulated tilt would show clearly in x. The
    // comparison is exact because the sensor's reading must not be rewritten at all, not even
    // normalised.
    tilt.Update(in, 0.5f, 1280);
    EXPECT_EQ(in.acceleration(), glm::vec3(0.3f, -0.95f, 0.1f));
}

TEST(InputState, PauseIsTheBackKeyEscapeOrAGamepadsBack) {
    struct Case {
        const char* what;
        Key key;
        bool pad;
    } cases[] = {
        {"Escape", Key::Escape, false}, {"Back", Key::Back, false}, {"gamepad Back", Key::Unknown, true}};
    // A new record for each row, so just one source is down and no earlier press can satisfy the
    // check. Pause then follows the same rules as a key: the press lasts one frame, the hold goes
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        EXPECT_FALSE(in.GetButton("Pause"));
        if (c.key != Key::Unknown)
            in.SetKey(c.key, true);
        if (c.pad)
            in.SetGamepadButton(GamepadButton::Back, true);
        EXPECT_TRUE(in.GetButtonDown("Pause"));
        EXPECT_TRUE(in.GetButton("Pause"));
        in.BeginFrame();
        EXPECT_FALSE(in.GetButtonDown("Pause")) << "held, not pressed again";
        EXPECT_TRUE(in.GetButton("Pause"));
        EXPECT_FALSE(in.GetButtonDown("Jump")) << "unknown names are never down";
    }
}

TEST(InputState, GamepadAxesAreClampedAndALostPadLetsGo) {
    InputState in;
    in.SetGamepadConnected(true);
    // Sticks are limited to -1..1 and triggers to 0..1, so -1.7 becomes -1 and -0.3 becomes 0.
    in.SetGamepadAxis(GamepadAxis::LeftX, -1.7f);
    in.SetGamepadAxis(GamepadAxis::TriggerRight, -0.3f);
    in.SetGamepadButton(GamepadButton::A, true);
    EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::TriggerRight), 0.0f) << "triggers are 0..1";
    EXPECT_TRUE(in.GetGamepadButtonDown(GamepadButton::A));
    // Disconnecting has to clear buttons and axes itself. Without that, a button held when the pad
    // went away would stay down, with no release to end it.
    in.SetGamepadConnected(false);
    EXPECT_FALSE(in.GetGamepadButton(GamepadButton::A));
    EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST(InputState, ThePrimaryPointerIsAFingerOrTheLeftButton) {
    InputState in;
    in.SetMousePosition({40, 30});
    EXPECT_FALSE(in.primaryPointerDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 30));
    in.SetMouseButton(MouseButton::Left, true);
    EXPECT_TRUE(in.primaryPointerDown());
    // Released before the touch begins, so that only the finger can make the pointer count as
    // down. The mouse still rests at (40, 30), which shows that the position comes from the touch.
    in.SetMouseButton(MouseButton::Left, false);
    in.TouchDown(4, {7, 9});
    EXPECT_TRUE(in.primaryPointerDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(7, 9)) << "the first touch wins over the mouse";
}

} // namespace
} // namespace engine::test
