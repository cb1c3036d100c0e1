// The splash screen in a whole game start, headless.
#include "tests/game/flow/FlowFixture.h"

#include "engine/ui/UISprite.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/home/GUILoadingBar.h"
#include "game/screens/home/SplashScreens.h"
#include "game/screens/home/WidgetSplashScreen.h"

// Starts a whole game with only the splash screens registered, and checks that the loading bar
// picks the right sprite frame and stays in range. The test first feeds SetPercent by hand, then
// lets the real start-up drive the same bar until Home is reached. The menu registry is shared
// between tests, so it is cleared before registering and again after the base tear-down.
class SplashTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        MenuScreens::Clear();
        SplashScreens::Register();
    }
    void TearDown() override {
        FlowTest::TearDown();
        MenuScreens::Clear();
    }
};

TEST_F(SplashTest, SplashBarFollowsTheStartUpWithinItsFrames) {
    Start();
    // The splash section does not exist right after Start; the reference below may be taken only
    // once it does.
    ASSERT_TRUE(runner->RunUntil([] { return GUIManager::Section<WidgetSplashScreen>() != nullptr; }, 300));
    WidgetSplashScreen& splash = *GUIManager::Section<WidgetSplashScreen>();
    ASSERT_TRUE(splash.progress);
    auto* sprite = splash.progress->gameObject().GetComponent<engine::UISprite>();
    ASSERT_TRUE(sprite);
    struct Case {
        float percent;
        const char* frame;
    };
    // The expected frames match the nearest quarter after clamping to 0 to 1: 0.62 * 4 = 2.48
    // gives frame 2, 0.63 * 4 = 2.52 gives frame 3, and 100 ends at frame 4 like 1.0.
    for (const Case& c : {Case{-1.0f, "Loading (0)"}, Case{0.0f, "Loading (0)"}, Case{0.5f, "Loading (2)"},
                          Case{0.62f, "Loading (2)"}, Case{0.63f, "Loading (3)"}, Case{1.0f, "Loading (4)"},
                          Case{1.5f, "Loading (4)"}, Case{100.0f, "Loading (4)"}}) {
        splash.SetPercent(c.percent);
        EXPECT_EQ(sprite->spriteName, c.frame) << c.percent;
        // The bar keeps a floor of 0.01 even for -1 and 0, although the frame shown is then 0.
        EXPECT_GE(splash.progress->Value(), 0.01f);
        EXPECT_LE(splash.progress->Value(), 1.0f);
    }
    // The real start-up drives it: a few frames in it is past the first frame, at Home the last.
    runner->RunSeconds(0.2);
    EXPECT_GE(splash.progress->Value(), 0.01f);
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(sprite->spriteName, "Loading (4)");
    EXPECT_FLOAT_EQ(splash.progress->Value(), 1.0f);
    // The opening: logo and cover have faded off.
    EXPECT_FLOAT_EQ(splash.Logo->alpha, 0.0f);
    EXPECT_FALSE(splash.BlackBack->gameObject().activeSelf())
        << splash.BlackBack->alpha << " start " << splash.StartTime << " now " << Now();
}
