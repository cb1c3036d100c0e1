// The input record's frame edges and touch lifecycle, fed directly.
#include <gtest/gtest.h>

#include "engine/platform/InputState.h"

namespace engine::test {
namespace {

// Down and up flags last until the next BeginFrame, while the held state changes only through
// SetKey or SetMouseButton. Wheel movement is per frame as well and goes back to 0.
TEST(InputState, PressesAndReleasesLastOneFrameWhileHeldKeysStay) {
    InputState in;
    in.SetKey(Key::Space, true);
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    in.BeginFrame();
    in.SetKey(Key::Space, true); // key repeat: no new press
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    in.SetKey(Key::Space, false);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));

    in.SetMouseButton(MouseButton::Right, true);
    in.AddMouseWheel(2);
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(in.mouseWheel(), 2);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButton(MouseButton::Right));
    EXPECT_FALSE(in.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(in.mouseWheel(), 0);
}

// GetTouch takes an index in order of arrival, not a finger id: 7 is at index 0 and 9 at index 1.
TEST(InputState, TouchesBeginMoveRestAndGoAwayAfterTheirEnd) {
    InputState in;
    in.TouchDown(7, {10, 20});
    in.TouchDown(9, {100, 50});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.TouchMove(7, {15, 20});
    // The delta counts from where the frame began: (10, 20) to (18, 24) is (8, 4), not just the
    // last move's (3, 4).
    in.TouchMove(7, {18, 24});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(8, 4)) << "moves add up within a frame";
    in.TouchUp(9, {100, 50}, /*canceled=*/true);
    // An ended touch stays readable for the rest of its frame, so its last phase can be seen. The
    // next BeginFrame removes it, and the count drops to 1.
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);

    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(0, 0));
    in.TouchMove(42, {1, 1}); // unknown finger: ignored
    in.TouchUp(7, {18, 24});
    // Had the move of finger 42 created a touch, the count would now be 1.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

} // namespace
} // namespace engine::test
