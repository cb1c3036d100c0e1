/*
 * Checks how tweens turn elapsed time into widget values. The first test runs whole frames through
 * the fixture with the game clock stopped, while the second calls Step and Sample directly, so
 * that each expected value follows from a known number of seconds or a known factor.
 */
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

TEST_F(UIFixture, TweensRunOnRealTimeWhileTheGameIsPaused) {
    UIWidget& w = Add("Popup", 0, 0, 100, 100);
    TweenAlpha& fade = w.gameObject().AddComponent<TweenAlpha>();
    fade.from = 0.0f;
    fade.to = 1.0f;
    fade.duration = 0.5f;
    int finished = 0;
    // The callback stays registered after it has run, which is why the count reaches 2 once the
    // tween has also played backwards.
    fade.onFinished.push_back([&] { ++finished; });
    TweenAlpha& gameTimed = Add("Other", 0, 0, 1, 1).gameObject().AddComponent<TweenAlpha>();
    gameTimed.from = 0.0f;
    gameTimed.to = 1.0f;
    gameTimed.ignoreTimeScale = false;

    Time::SetTimeScale(0.0f); // the pause screen
    Frame(0.1);               // Start
    const double realStart = UIKit::RealTime();
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_NEAR(UIKit::RealTime() - realStart, 0.3, 1e-6);
    EXPECT_FLOAT_EQ(UIKit::RealDeltaTime(), 0.1f);
    // The tolerance spans both outcomes: 0.3 s of 0.5 s gives 0.6 and 0.4 s gives 0.8.
    EXPECT_NEAR(w.alpha, 0.6f, 0.21f); // 0.3 .. 0.4 s of 0.5 s have passed, depending on the first frame
    EXPECT_GT(w.alpha, 0.5f);
    EXPECT_FLOAT_EQ(gameTimed.gameObject().GetComponent<UIWidget>()->alpha, 0.0f); // game time stands still
    // Five more frames add 0.5 s and overshoot the duration, so the value must stop at exactly 1
    // and the callback run once.
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fade.enabled()); // done: it stops updating
    Time::SetTimeScale(1.0f);

    // Played backwards it returns to `from`.
    fade.PlayReverse();
    // The finished tween had disabled itself, so PlayReverse has to start it updating again. Ten
    // frames are 1 s, twice what the way back needs.
    for (int i = 0; i < 10; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(w.alpha, 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(UIFixture, TweenStylesAndCurvesShapeTheFactor) {
    UIWidget& w = Add("W", 0, 0, 10, 10);
    TweenPosition& move = w.gameObject().AddComponent<TweenPosition>();
    move.from = {0, 0, 0};
    move.to = {100, 0, 0};
    move.duration = 1.0f;
    move.style = UITweenStyle::PingPong;
    move.Step(0.25f);
    EXPECT_NEAR(w.transform().localPosition().x, 25.0f, 1e-3f);
    // Steps add up: 0.25 + 1.0 = 1.25 passes the end at 1 by 0.25, so x is 100 * 0.75 = 75.
    move.Step(1.0f); // 1.25: back down to 0.75
    EXPECT_NEAR(w.transform().localPosition().x, 75.0f, 1e-3f);
    EXPECT_FALSE(move.forward());

    TweenScale& grow = w.gameObject().AddComponent<TweenScale>();
    grow.from = glm::vec3(1.0f);
    grow.to = glm::vec3(2.0f);
    grow.style = UITweenStyle::Loop;
    grow.delay = 0.5f;
    grow.Step(0.4f);
    EXPECT_FLOAT_EQ(w.transform().localScale().x, 1.0f); // still waiting
    // Time left over from the delay counts towards the tween: 0.4 + 0.35 - 0.5 = 0.25, hence a
    // scale of 1.25.
    grow.Step(0.35f);                                    // 0.25 s into the tween
    EXPECT_NEAR(w.transform().localScale().x, 1.25f, 1e-4f);
    grow.Step(1.0f); // loops round to the same place
    EXPECT_NEAR(w.transform().localScale().x, 1.25f, 1e-4f);

    TweenColor& tint = w.gameObject().AddComponent<TweenColor>();
    tint.from = {0, 0, 0, 1};
    tint.to = {1, 1, 1, 1};
    tint.curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f); // runs backwards through the colours
    // Sample takes the factor directly, with no time involved. The curve maps 0.25 to 0.75 before
    // the colours are mixed.
    tint.Sample(0.25f);
    EXPECT_NEAR(w.color.r, 0.75f, 1e-4f);
}

} // namespace
} // namespace engine::test
