// The menus' background gestures: taps by press length, drags, flings dying out, pinches,
// and the mouse standing in for a finger.
#include "game/input/GUIFreeTouch.h"
#include "engine/platform/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture drives the component by hand: DoPressEvent on a press or release, then Step once per
// frame with an InputState the test fills itself. Each listener appends its name to calls, so the
// tests can check both how often and in which order gestures were reported. The component's Start
// does not run here, so Sensitivity keeps its default.
class FreeTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        touch = &world->CreateObject("FreeTouch").AddComponent<GUIFreeTouch>();
        touch->listener.BeginMove = [this](glm::vec2) { calls.push_back("begin"); };
        touch->listener.Move = [this](glm::vec2 s, glm::vec2, glm::vec2) {
            calls.push_back("move");
            lastSmooth = s;
        };
        touch->listener.EndMove = [this](glm::vec2, glm::vec2) { calls.push_back("end"); };
        touch->listener.Zoom = [this](float d) {
            calls.push_back("zoom");
            zooms.push_back(d);
        };
        touch->listener.Tap = [this](glm::vec2) { calls.push_back("tap"); };
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }

    std::unique_ptr<engine::World> world;
    GUIFreeTouch* touch = nullptr;
    std::vector<std::string> calls;
    std::vector<float> zooms;
    glm::vec2 lastSmooth{0.0f};
};

// Press length is the difference between the times handed to the two DoPressEvent calls. The limit
// itself still counts as a tap: 10.125 - 10 is exactly 0.125 in a float, so that case does not
// hang on rounding.
TEST_F(FreeTouchTest, AStillPressIsATapOnlyWithinTheTapDuration) {
    struct Case {
        float held;
        bool tap;
    } cases[] = {{0.1f, true}, {0.125f, true}, {0.2f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        calls.clear();
        engine::InputState in;
        in.TouchDown(3, {200, 100});
        touch->DoPressEvent(true, in, 10.0f);
        EXPECT_EQ(touch->FingerID, 3);
        in.BeginFrame();
        touch->Step(in, 0.02f);
        in.TouchUp(3, {200, 100});
        touch->DoPressEvent(false, in, 10.0f + c.held);
        EXPECT_EQ(Count("tap"), c.tap ? 1 : 0);
        // The release also clears the press state; the next case reuses the same component and
        // must not inherit an old start time.
        EXPECT_EQ(touch->StartPressTime, 0.0f);
        EXPECT_EQ(touch->ExactDelta, glm::vec2(0.0f));
    }
}

// Each release comes after 0.05 s, well within the tap duration, so only the smoothed speed
// decides whether it is a tap.
TEST_F(FreeTouchTest, AFlingAtOrAboveOneIsNotATapButASmallWiggleIs) {
    struct Case {
        float move; // pixels moved in the one frame of the press
        bool tap;
    } cases[] = {{5.0f, false}, {1.0f, false}, {0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        calls.clear();
        engine::InputState in;
        in.TouchDown(1, {100, 100});
        touch->DoPressEvent(true, in, 0.0f);
        // BeginFrame comes before the move so that the move belongs to the new frame and Step sees
        // it as that frame's delta.
        in.BeginFrame();
        in.TouchMove(1, {100 + c.move, 100});
        touch->Step(in, 0.02f);
        EXPECT_TRUE(touch->IsMoving);
        EXPECT_NEAR(glm::length(touch->AxisSmooth), c.move * touch->Sensitivity, 1e-5f);
        in.TouchUp(1, {100 + c.move, 100});
        touch->DoPressEvent(false, in, 0.05f);
        EXPECT_EQ(Count("tap"), c.tap ? 1 : 0);
        // Let the fling die so the next case starts idle.
        in.BeginFrame();
        touch->Step(in, 0.02f);
        EXPECT_FALSE(touch->IsMoving);
    }
}

TEST_F(FreeTouchTest, ADragBeginsOnceMovesAndItsFlingDecaysToAnEnd) {
    touch->Smoothing = 20.0f;
    engine::InputState in;
    in.TouchDown(1, {100, 100});
    touch->DoPressEvent(true, in, 0.0f);
    // The finger goes from 110 to 150 in five steps. The first moving frame reports both begin and
    // move, which gives one begin but five moves, and the last delta is 10 pixels, not the 50 of
    // the whole drag.
    for (int i = 1; i <= 5; ++i) {
        in.BeginFrame();
        in.TouchMove(1, {100.0f + 10.0f * i, 100});
        touch->Step(in, 1.0f / 60.0f);
    }
    EXPECT_EQ(Count("begin"), 1);
    EXPECT_EQ(Count("move"), 5);
    EXPECT_EQ(touch->ExactDelta, glm::vec2(10, 0));
    EXPECT_EQ(lastSmooth, glm::vec2(10, 0) * touch->Sensitivity);

    in.BeginFrame();
    in.TouchUp(1, {150, 100});
    // Released after a full second, this is no tap. The release itself does not end the movement:
    // IsMoving stays set and the following Steps wear the speed down.
    touch->DoPressEvent(false, in, 1.0f);
    float previous = glm::length(touch->AxisSmooth);
    int frames = 0;
    // The cap of 600 frames, ten seconds, turns a fling that never dies into a failed check
    // instead of an endless loop.
    while (touch->IsMoving && frames < 600) {
        in.BeginFrame();
        touch->Step(in, 1.0f / 60.0f);
        const float now = glm::length(touch->AxisSmooth);
        EXPECT_LT(now, previous + 1e-6f) << "a fling only slows down";
        previous = now;
        ++frames;
    }
    EXPECT_FALSE(touch->IsMoving);
    EXPECT_GT(frames, 3) << "Smoothing 20: the fling lasts a few frames";
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(calls.back(), "end");
    in.BeginFrame();
    touch->Step(in, 1.0f / 60.0f);
    EXPECT_EQ(Count("end"), 1) << "idle again: nothing more is reported";
}

// Smoothing is left at the component's default, which this test takes to be zero.
TEST_F(FreeTouchTest, SmoothingZeroStopsAFlingAtOnce) {
    engine::InputState in;
    in.TouchDown(1, {100, 100});
    touch->DoPressEvent(true, in, 0.0f);
    in.BeginFrame();
    in.TouchMove(1, {140, 100});
    touch->Step(in, 1.0f / 60.0f);
    in.TouchUp(1, {140, 100});
    touch->DoPressEvent(false, in, 1.0f);
    in.BeginFrame();
    touch->Step(in, 1.0f / 60.0f);
    EXPECT_FALSE(touch->IsMoving);
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(FreeTouchTest, TwoFingersPinchWithTheChangeOfTheirSquaredDistance) {
    engine::InputState in;
    // Both fingers are down before the press event, so that one call records the finger count and
    // the starting squared distance.
    in.TouchDown(1, {100, 100});
    in.TouchDown(2, {200, 100});
    touch->DoPressEvent(true, in, 0.0f);
    EXPECT_EQ(touch->touchCount, 2);
    EXPECT_EQ(touch->initTouchSqrDist, 100.0f * 100.0f);
    in.BeginFrame();
    in.TouchMove(2, {210, 100});
    touch->Step(in, 1.0f / 60.0f);
    ASSERT_EQ(zooms.size(), 1u);
    // 12100 - 10000 = 2100: spreading the fingers gives a positive zoom.
    EXPECT_FLOAT_EQ(zooms[0], 110.0f * 110.0f - 100.0f * 100.0f);
    EXPECT_EQ(Count("move"), 0) << "a pinch is not a drag";
    // The stored distance moves on to the new one, so the next zoom is measured from this frame
    // and not from the start of the pinch.
    EXPECT_EQ(touch->initTouchSqrDist, 110.0f * 110.0f);
}

TEST_F(FreeTouchTest, TheMouseStandsInForAFingerOnADesktop) {
    engine::InputState in;
    in.SetMousePosition({300, 200});
    in.SetMouseButton(engine::MouseButton::Left, true);
    touch->DoPressEvent(true, in, 0.0f);
    EXPECT_EQ(touch->FingerID, GUIFreeTouch::MouseFinger);
    EXPECT_EQ(touch->touchCount, 1);
    in.BeginFrame();
    in.SetMousePosition({320, 200});
    touch->Step(in, 1.0f / 60.0f);
    EXPECT_EQ(touch->ExactDelta, glm::vec2(20, 0));
    EXPECT_EQ(Count("begin"), 1);
}

TEST_F(FreeTouchTest, StartScalesTheSensitivityToTheScreenWidth) {
    // Screen is 1280 wide in a run without a display: 960 / 1280.
    GUIFreeTouch& fresh = world->CreateObject("Another").AddComponent<GUIFreeTouch>();
    // Set before the pending Start runs, because Start multiplies whatever value it finds: 2 x
    // 0.75 = 1.5.
    fresh.Sensitivity = 2.0f;
    world->RunPendingStarts();
    EXPECT_FLOAT_EQ(fresh.Sensitivity, 2.0f * 960.0f / 1280.0f);
}

} // namespace
