// The race controls: both control schemes, tilt steering with its curve and clamp, the
// computer-driven player slot, and the back key.
#include "game/input/InputManager.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/platform/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        mission = &world->CreateObject("MissionManager").AddComponent<MissionManager>();
        bike = &world->CreateObject("Bike").AddComponent<Bike>();
        bike->AIMode = AI_MODE::Player;
        mission->PlayerBike = bike;
        mission->AccelerationScale = 1.5f;
        controls = &world->CreateObject("InputManager").AddComponent<InputManager>();
    }
    void TearDown() override {
        engine::InputState::SetCurrent(nullptr);
        world.reset();
    }

    std::unique_ptr<engine::World> world;
    MissionManager* mission = nullptr;
    Bike* bike = nullptr;
    InputManager* controls = nullptr;
    engine::InputState input;
};

TEST_F(InputManagerTest, ThrottleAndBrakeInBothSchemes) {
    enum Held { Nothing, Touch, Mouse, Left, Right, Both, BrakeKey, ThrottleKey };
    struct Case {
        int scheme;
        Held held;
        float vert;
    } cases[] = {
        // tap-to-brake: the bike drives itself unless the screen is touched
        {0, Nothing, 1.0f},
        {0, Touch, -1.0f},
        {0, Mouse, -1.0f},
        {0, BrakeKey, -1.0f},
        // two panels: brake wins, and nothing held is engine braking
        {1, Nothing, 0.0f},
        {1, Left, -1.0f},
        {1, Right, 1.0f},
        {1, Both, -1.0f},
        {1, Touch, 0.0f},
        {2, ThrottleKey, 1.0f},
        {2, BrakeKey, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << ", held " << c.held);
        engine::InputState in;
        if (c.held == Touch)
            in.TouchDown(1, {100, 100});
        if (c.held == Mouse)
            in.SetMouseButton(engine::MouseButton::Left, true);
        if (c.held == BrakeKey)
            in.SetKey(engine::Key::Space, true);
        if (c.held == ThrottleKey)
            in.SetKey(engine::Key::Up, true);
        controls->LeftPressed = c.held == Left || c.held == Both;
        controls->RightPressed = c.held == Right || c.held == Both;
        mission->ControlSettingMode = c.scheme;
        bike->BikeAxisVert = 0.5f;
        controls->Step(in, 1.0f / 60.0f);
        EXPECT_EQ(bike->BikeAxisVert, c.vert);
    }
}

TEST_F(InputManagerTest, TapToBrakeThrottlesFromTheFirstFrameOfTheRace) {
    engine::InputState::SetCurrent(&input);
    engine::HeadlessRunner runner(*world);
    runner.RunFrame();
    EXPECT_EQ(bike->BikeAxisVert, 1.0f) << "no touch: the bike accelerates when the countdown ends";
}

TEST_F(InputManagerTest, SteeringFollowsTheTiltThroughTheCurveAndStopsAtItsEnd) {
    // A response that gives 0.8 at full tilt, so a clamp that let more through would show.
    controls->curvInputAcc = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.8f);
    struct Case {
        float accX, steer;
    } cases[] = {
        {0.0f, 0.0f},                               // phone flat
        {0.2f, 0.8f * 0.3f},                        // 1.5 x 0.2 = 0.3 on the curve
        {-0.2f, -0.8f * 0.3f}, {1.0f / 1.5f, 0.8f}, // the point where the gain reaches 1
        {0.95f, 0.8f},                              // beyond it: no more steering
        {-3.0f, -0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accX);
        input.SetAcceleration({c.accX, -1.0f, 0.0f});
        bike->BikeAxisHor = 0.0f;
        controls->Step(input, 0.5f); // clamp01(10 x 0.5): straight to the target
        EXPECT_NEAR(bike->BikeAxisHor, c.steer, 1e-5f);
    }
}

TEST_F(InputManagerTest, SteeringEasesTowardsItsTargetAtTenPerSecond) {
    input.SetAcceleration({0.5f, -0.8f, 0.0f}); // s = 0.75
    bike->BikeAxisHor = 0.0f;
    controls->Step(input, 0.02f);
    EXPECT_NEAR(bike->BikeAxisHor, 0.2f * 0.75f, 1e-5f);
    controls->Step(input, 0.02f);
    EXPECT_NEAR(bike->BikeAxisHor, 0.15f + 0.2f * (0.75f - 0.15f), 1e-5f);
}

TEST_F(InputManagerTest, AComputerDrivenPlayerSlotAndNoRaceGetNoInput) {
    input.TouchDown(1, {5, 5});
    input.SetAcceleration({0.5f, -0.8f, 0.0f});
    bike->AIMode = AI_MODE::AI;
    bike->BikeAxisVert = 0.3f;
    bike->BikeAxisHor = -0.2f;
    controls->Step(input, 0.1f);
    EXPECT_EQ(bike->BikeAxisVert, 0.3f);
    EXPECT_EQ(bike->BikeAxisHor, -0.2f);

    mission->PlayerBike = nullptr;
    bike->AIMode = AI_MODE::Player;
    controls->Step(input, 0.1f);
    EXPECT_EQ(bike->BikeAxisVert, 0.3f);
}

TEST_F(InputManagerTest, TheBackKeyRunsTheBackActionOncePerPressInAnyScreen) {
    int backs = 0;
    controls->BackAction = [&] { ++backs; };
    mission->PlayerBike = nullptr; // no race: the back key still works
    engine::InputState in;
    in.SetKey(engine::Key::Escape, true);
    in.SetKey(engine::Key::Back, true); // the window reports Escape as both
    controls->Step(in, 0.02f);
    EXPECT_EQ(backs, 1);
    in.BeginFrame(); // still held
    controls->Step(in, 0.02f);
    EXPECT_EQ(backs, 1);
    in.SetKey(engine::Key::Escape, false);
    in.SetKey(engine::Key::Back, false);
    in.BeginFrame();
    in.SetGamepadButton(engine::GamepadButton::Back, true);
    controls->Step(in, 0.02f);
    EXPECT_EQ(backs, 2);

    // Without a back action and without menus nothing happens (and nothing breaks).
    controls->BackAction = nullptr;
    in.BeginFrame();
    in.SetKey(engine::Key::Back, true);
    controls->Step(in, 0.02f);
    EXPECT_EQ(backs, 2);
}

TEST_F(InputManagerTest, TheRaceTakesItsTiltGainFromTheInputManager) {
    controls->InputAccScale = 2.0f;
    controls->Step(input, 0.02f);
    EXPECT_EQ(mission->InputAccScale, 2.0f);
}

} // namespace
