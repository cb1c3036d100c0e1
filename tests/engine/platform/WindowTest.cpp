// The offscreen window: a real GL ES 3 context, and SDL's events reaching the input record.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine::test {
namespace {

// Opens a 64 x 48 window without a display for each test. A skip in SetUp keeps the test body from
// running, so the tests can use the window without checking it. The window closes with the
// fixture, which the next test relies on, since only one may be open at a time.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its drivers from the environment when it starts up, so both are set before the
        // window is created. The last argument replaces any value already there.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSettings ws;
        ws.width = 64;
        ws.height = 48;
        ws.offscreen = true;
        std::string error;
        window = Window::Create(ws, &error);
        if (!window)
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << error;
    }
    std::unique_ptr<Window> window;
};

TEST_F(OffscreenWindow, HasAGlEs3ContextAndSetsTheScreenSize) {
    EXPECT_TRUE(window->offscreen());
    EXPECT_EQ(window->videoDriver(), "offscreen");
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(Screen::height(), 48);
    EXPECT_TRUE(gl::IsLoaded());
    EXPECT_NE(gl::VersionString().find("OpenGL ES 3"), std::string::npos) << gl::VersionString();
    std::string error;
    // The refused second window must leave the first one alone; the teardown checks below still
    // work on it.
    EXPECT_EQ(Window::Create({}, &error), nullptr);
    EXPECT_EQ(error, "a window is already open");

    // Taken while the context lives. GL objects can compare such a number later to tell that their
    // context is gone and their names no longer mean anything.
    const auto generation = gl::ContextGeneration();
    window.reset();
    EXPECT_FALSE(gl::IsLoaded());
    EXPECT_FALSE(gl::IsCurrent(generation)) << "objects of the closed context are forgotten";
}

TEST_F(OffscreenWindow, EventsFillTheInputRecord) {
    // ASSERT_EQ needs a function that returns void, as this lambda does. SDL copies the event into
    // its queue, so the same struct can be changed and pushed again.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f; // a quarter down from the top
    push(finger);
    EXPECT_TRUE(window->PumpEvents());

    const InputState& in = window->input();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::Back)) << "Escape doubles as the back key";
    EXPECT_TRUE(in.GetKey(Key::W));
    ASSERT_EQ(in.touchCount(), 1);
    // SDL gives touches as fractions from the top-left: x is 0.25 * 64 = 16, and y is flipped to
    // 48 - 0.25 * 48 = 36.
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(16, 36)) << "pixels from the bottom-left";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // False tells the main loop to stop. The call also starts a new input frame, which is why the
    // Escape press is gone while the quit request is set.
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(window->input().quitRequested());
    EXPECT_FALSE(window->input().GetKeyDown(Key::Escape)) << "last frame's press is gone";
}

TEST_F(OffscreenWindow, IsTheCurrentInputAndReadsTypedText) {
    EXPECT_EQ(InputState::Current(), &window->input());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The four letters take eight bytes in UTF-8 and fit SDL's fixed buffer with their terminator.
    // They show that text beyond ASCII arrives unchanged.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "سلام");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    window->PumpEvents();
    EXPECT_EQ(window->input().text(), "سلام");
    window->PumpEvents();
    EXPECT_EQ(window->input().text(), "") << "text lasts one frame";
    window.reset();
    // The current input belongs to the window, so closing it must clear the pointer rather than
    // leave it dangling.
    EXPECT_EQ(InputState::Current(), nullptr);
}

TEST_F(OffscreenWindow, AGameControllerPluggedInReachesTheInputRecord) {
    // SDL drops pad input while no window has the focus, as an offscreen one never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0)
        GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    // The test needs its own open handle to set the virtual device's axes and buttons.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    window->PumpEvents(); // the device arrives
    ASSERT_TRUE(window->input().gamepadConnected());

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
    // Turns the values set above into SDL events, which the following PumpEvents then reads.
    SDL_JoystickUpdate();
    window->PumpEvents();
    const InputState& in = window->input();
    // The raw range isn't symmetric: -32768 must land on exactly -1, while 32767 / 32768 = 0.99997
    // is still accepted as a full trigger.
    EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_NEAR(in.GetGamepadAxis(GamepadAxis::TriggerRight), 1.0f, 1e-4f);
    EXPECT_TRUE(in.GetButtonDown("Pause")) << "a gamepad's Back is the back key";

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // The removal arrives as an event too, so the pad counts as connected until this call.
    window->PumpEvents();
    EXPECT_FALSE(window->input().gamepadConnected());
    EXPECT_EQ(window->input().GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

} // namespace
} // namespace engine::test
