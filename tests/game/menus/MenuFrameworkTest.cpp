// The show and hide queue, section switches, popups, the back action, toasts and standard
// messages, on a manager with recording screens.
#include "tests/game/menus/MenuFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/flow/MainBaseManager.h"
#include "game/menus/GUIFiller.h"

TEST_F(MenuTest, StartShowsTheSplashAndSettlesEveryOtherScreenHidden) {
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SplashScreen);
    EXPECT_TRUE(Shown(splash));
    // The casts give the elements one common type, which a braced list in a range-for needs.
    for (MenuWidget* w : {static_cast<MenuWidget*>(home), static_cast<MenuWidget*>(showcase),
                          static_cast<MenuWidget*>(PopupWidget(POPUP::Exit))})
        EXPECT_TRUE(Gone(w)) << w->gameObject().name();
}

TEST_F(MenuTest, GoingToTheCurrentSectionDoesNothingEvenWithOtherData) {
    GUIManager::GoToSection(SECTION::Home, "first");
    Run(1.5);
    ASSERT_TRUE(Shown(home));
    EXPECT_TRUE(Gone(splash));
    ASSERT_EQ(home->Applied, std::vector<std::string>{"first"});
    // The section is already current, so the call is dropped whole: the new data neither reaches
    // the screen nor waits for a later show.
    GUIManager::GoToSection(SECTION::Home, "second");
    Run(1.5);
    EXPECT_EQ(home->Applied, std::vector<std::string>{"first"});
    EXPECT_EQ(home->widgetData, std::vector<std::string>{"first"});
}

TEST_F(MenuTest, ASharedScreenHidesAndShowsAgainWithTheNewData) {
    // Both sections of this test use the same widget. Its data text is split at semicolons, so
    // "Shop;3" arrives as two parts.
    GUIManager::GoToSection(SECTION::BikeShop, "Shop;3");
    Run(1.5);
    ASSERT_EQ(showcase->Applied, std::vector<std::string>{"Shop;3"});
    EXPECT_EQ(showcase->widgetData, (std::vector<std::string>{"Shop", "3"}));
    GUIManager::GoToSection(SECTION::Garage, "Garage");
    // The new data waits for the hide animation of the same screen.
    runner->RunFrames(2);
    EXPECT_EQ(showcase->Applied.size(), 1u);
    Run(1.5);
    EXPECT_EQ(showcase->Applied, (std::vector<std::string>{"Shop;3", "Garage"}));
    EXPECT_TRUE(Shown(showcase));
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::Garage);
}

TEST_F(MenuTest, APopupAlreadyShownKeepsItsDataAndOneFadingOutComesBackWithTheNew) {
    RecordingWidget* gold = PopupWidget(POPUP::BuyGold);
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Gold");
    Run(1.0);
    ASSERT_TRUE(Shown(gold));
    // The popup is already fully shown, so this request is ignored and "Oil" is not applied.
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Oil");
    Run(1.0);
    EXPECT_EQ(gold->Applied, std::vector<std::string>{"Gold"});

    // Hides the widget directly to catch it in the middle of its fade, the state in which a new
    // request must be taken.
    gold->Hide();
    runner->RunFrames(3); // fading out
    // Proves that the fade is still running; otherwise the next call would be an ordinary opening
    // of a closed popup.
    ASSERT_TRUE(gold->gameObject().activeSelf());
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Oil");
    Run(1.5);
    EXPECT_EQ(gold->Applied, (std::vector<std::string>{"Gold", "Oil"}));
    EXPECT_TRUE(Shown(gold));
}

TEST_F(MenuTest, BackClosesTheUpperPopupThenTheLowerOne) {
    GUIManager::GoToSection(SECTION::Home, "");
    Run(1.5);
    GUIManager::ShowPopupMessage(POPUP::LevelUp, "lower");
    Run(0.5);
    GUIManager::ShowPopupMessage(POPUP::StartPopup, "upper");
    Run(0.5);
    ASSERT_EQ(GUIManager::CurrentPopupValue(), POPUP::StartPopup);

    GUIManager::GoBacK();
    // The current popup changes at once, before any frame has run; the fade follows in the frames
    // after it.
    EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::LevelUp);
    Run(1.0);
    EXPECT_TRUE(Gone(PopupWidget(POPUP::StartPopup)));
    EXPECT_TRUE(Shown(PopupWidget(POPUP::LevelUp)));
    // A single entry shows that the lower popup stayed open underneath and was not shown a second
    // time.
    EXPECT_EQ(PopupWidget(POPUP::LevelUp)->Applied, std::vector<std::string>{"lower"}) << "kept its data";

    GUIManager::GoBacK();
    Run(1.0);
    EXPECT_TRUE(Gone(PopupWidget(POPUP::LevelUp)));
    EXPECT_FALSE(PopupWidget(POPUP::Exit)->gameObject().activeSelf()) << "a popup was open: no exit question";
}

// Covers the short gap in which a popup has finished hiding but its object is still active. Going
// by the active object alone, the next back would take it for an open popup; it has to close the
// lower one instead.
TEST_F(MenuTest, BackRightAfterTheUpperPopupFadedOutDoesNotOpenItAgain) {
    GUIManager::GoToSection(SECTION::Home, "");
    Run(1.5);
    GUIManager::ShowPopupMessage(POPUP::LevelUp, "lower");
    Run(0.5);
    GUIManager::ShowPopupMessage(POPUP::StartPopup, "upper");
    Run(0.5);
    RecordingWidget* upper = PopupWidget(POPUP::StartPopup);
    GUIManager::GoBacK();
    // The frame its fade ends: nothing queued, shown no more, its object not yet switched off.
    for (int frame = 0; frame < 200 && !(upper->ShowQueue.empty() && !upper->LastStateIsShow); ++frame)
        runner->RunFrame();
    // Confirms that the loop stopped inside that gap and did not merely run out of its 200 frames.
    ASSERT_TRUE(upper->gameObject().activeSelf());
    GUIManager::GoBacK(); // closes the lower one
    Run(1.0);
    EXPECT_TRUE(Gone(upper));
    EXPECT_TRUE(Gone(PopupWidget(POPUP::LevelUp)));
    EXPECT_EQ(upper->Applied, std::vector<std::string>{"upper"});
}

TEST_F(MenuTest, BackByTheCurrentSection) {
    struct Case {
        SECTION section;
        SECTION after;
        bool exitOpens;
    };
    const Case cases[] = {
        {SECTION::Home, SECTION::Home, true},          // home asks whether to quit
        {SECTION::BikeShop, SECTION::Home, false},     // its BackSection
        {SECTION::Setting, SECTION::Setting, false},   // BackSection None: nothing changes
        {SECTION::SelectMission, SECTION::Home, false} // no mission list open: its BackSection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SectionName(c.section));
        GUIManager::GoToSection(c.section, "");
        Run(1.5);
        GUIManager::GoBacK();
        Run(1.5);
        EXPECT_EQ(GUIManager::CurrentSectionValue(), c.after);
        EXPECT_EQ(Shown(PopupWidget(POPUP::Exit)), c.exitOpens);
        // The exit question has to be closed before the next row, or that row's back would close
        // the popup instead of leaving its section.
        if (c.exitOpens) {
            GUIManager::GoBacK(); // the back key closes the exit question again
            Run(1.0);
            EXPECT_TRUE(Gone(PopupWidget(POPUP::Exit)));
        }
    }
}

TEST_F(MenuTest, BackOnTheMissionListReturnsToTheClassList) {
    // Static so that the lambda below can use it without a capture.
    static bool listOpen = true;
    // Returns whether a list was open and closes it. The first back gets true and stays in the
    // section; the second gets false and falls through to the BackSection, Home.
    GUIManager::MissionListBack = [] {
        const bool was = listOpen;
        listOpen = false;
        return was;
    };
    GUIManager::GoToSection(SECTION::SelectMission, "");
    Run(1.5);
    GUIManager::GoBacK();
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    GUIManager::GoBacK();
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::Home);
    // The hook is static and would otherwise stay installed for the tests that follow.
    GUIManager::MissionListBack = nullptr;
}

// Consent is the ad manager's to ask, before the first ad: the video-reward popup opens as asked,
// and no answer is written for the player.
TEST_F(MenuTest, TheVideoRewardOpensWithoutAnsweringForThePlayer) {
    for (MarketRegion region : {MarketRegion::World, MarketRegion::Iran}) {
        SCOPED_TRACE(static_cast<int>(region));
        GameDic::Store.Region = region;
        // Starting from an empty object, a consent entry found later could only have been written
        // while the popup opened.
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        GUIManager::ShowPopupMessage(POPUP::VideoReward, "");
        EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::VideoReward);
        Run(1.0);
        EXPECT_FALSE(ZorvanAnalytics::AnalyticsDic.contains("gdpr_consent"));
        // Closes the popup so that the next region opens it anew and is not ignored as already
        // shown.
        GUIManager::GoBacK();
        Run(1.0);
    }
}

TEST_F(MenuTest, StandardMessagesToastAndOpenTheExchange) {
    struct Case {
        GUIManager::STANDARD_MSG msg;
        Dic text;
        const char* data;
    };
    // Both messages open the same popup; the data text tells it which currency the player lacks.
    const Case cases[] = {{GUIManager::STANDARD_MSG::NotEnoughOil, Dic::not_enogh_money, "Oil"},
                          {GUIManager::STANDARD_MSG::NotEnoughGold, Dic::not_enough_gold, "Gold"}};
    for (const Case& c : cases) {
        GUIManager::ShowStandardMessage(c.msg);
        EXPECT_EQ(toastLabel->text, GUIManager::LangFix(GameDic::tr(c.text)));
        EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::BuyGold);
        Run(1.0);
        // The popup is reused across the rows, so its list grows and the newest entry is the one
        // to check.
        EXPECT_EQ(PopupWidget(POPUP::BuyGold)->Applied.back(), c.data);
        GUIManager::GoBacK();
        // Long enough for the toast to vanish too, since a toast still on screen would make the
        // next one be dropped.
        Run(2.0);
    }
}

TEST_F(MenuTest, OneToastAtATime) {
    GUIManager::ShowToast("first", 1.0f);
    EXPECT_TRUE(toast->gameObject().activeSelf());
    // The multiplier is one divided by the duration: 1 s gives 1.0 and the 2 s of the third toast
    // gives 0.5, which plays at half speed.
    EXPECT_FLOAT_EQ(toast->AnimationTimeMultiplyer, 1.0f);
    Run(0.3);
    GUIManager::ShowToast("second", 2.0f);
    EXPECT_EQ(toastLabel->text, "first") << "dropped while the first shows";
    // The dropped toast must not change the speed of the one on screen either.
    EXPECT_FLOAT_EQ(toast->AnimationTimeMultiplyer, 1.0f);
    Run(2.0);
    ASSERT_FALSE(toast->gameObject().activeSelf()) << "faded in, then out, then gone";
    GUIManager::ShowToast("third", 2.0f);
    EXPECT_EQ(toastLabel->text, "third");
    EXPECT_FLOAT_EQ(toast->AnimationTimeMultiplyer, 0.5f);
}

TEST_F(MenuTest, MenusAnimateWhileTheGameIsPaused) {
    // With a time scale of zero the game clock stands still, so a menu animation driven by game
    // time would not move.
    engine::Time::SetTimeScale(0.0f);
    const double gameTime = world->clock().time();
    GUIManager::GoToSection(SECTION::Home, "paused");
    Run(1.5);
    EXPECT_TRUE(Shown(home));
    EXPECT_TRUE(Gone(splash));
    EXPECT_EQ(home->Applied, std::vector<std::string>{"paused"});
    // Shows that the game really was paused during the run, so the menus moved on unscaled time.
    EXPECT_DOUBLE_EQ(world->clock().time(), gameTime);
    // The scale is global and would otherwise freeze the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MenuTest, AShowWaitsForItsDelayAndTheSecondTickFollowsAppliedData) {
    // Called on the widget itself, not through a section change, so the delay is the test's own.
    home->Show(0.5f, "later");
    runner->RunFrames(3);
    EXPECT_FLOAT_EQ(home->ShowPercent, 0.0f) << "the curve holds its start value until the delay";
    int ticks = 0;
    for (int i = 0; i < 150; ++i) {
        runner->RunFrame();
        // The flag is true just in a frame where a second has passed, so adding it counts the
        // ticks. The count starts when the data is applied, not at the call to Show.
        ticks += home->UpdateOnSecond;
    }
    EXPECT_TRUE(Shown(home));
    EXPECT_EQ(ticks, 2) << "one tick a second once data is set";
}

TEST(GUIFiller, CountersGlideAndLandExactlyWithoutFractions) {
    // From the start-up value towards the profile's: a tenth of the way per 0.01 s, exact once
    // within 5, whole numbers shown.
    float shown = -1.0f;
    int frames = 0;
    // The frame limit ends the loop if the value never reaches the target.
    while (shown != 1234.0f && frames < 1000) {
        const float before = shown;
        shown = GUIFiller::Glide(shown, 1234.0f, 1.0f / 60.0f);
        // A value still short of the target has to be at least 5 away, because anything nearer
        // should have snapped to it.
        if (shown != 1234.0f) {
            EXPECT_GE(1234.0f - shown, 5.0f) << "from " << before;
        }
        ++frames;
    }
    EXPECT_EQ(shown, 1234.0f);
    // A frame of 1/60 s covers about a sixth of what remains, so a gap of 1235 shrinks below 5 in
    // roughly thirty frames.
    EXPECT_LT(frames, 100);
    EXPECT_EQ(GUIFiller::Glide(1230.5f, 1234.0f, 0.0f), 1234.0f) << "closer than 5 snaps even without time";
    // One second at this rate would be ten times the gap of 900, so the step has to be limited to
    // the target or it would overshoot far past 1000.
    EXPECT_EQ(GUIFiller::Glide(100.0f, 1000.0f, 1.0f), 1000.0f) << "a long frame goes all the way";
}

TEST_F(MenuTest, GesturesTurnAndZoomTheGarageCameraWithinItsLimits) {
    // Without the garage scene every gesture is ignored.
    gui->FreeTouch_Zoom(1e6f);
    // No camera exists yet, so this call and the zoom before it must return without touching one.
    gui->FreeTouch_BeginMove({0, 0});

    engine::GameObject& base = world->CreateObject("MainBase");
    auto& manager = base.AddComponent<MainBaseManager>();
    auto& camera = world->CreateObject("Garage Camera").AddComponent<MainBaseCamera>();
    manager.Camera = &camera;
    GUIManager::GoToSection(SECTION::Home, "");
    Run(1.5);
    // Huge pinches test the limits in both directions and small ones the ordinary steps, each over
    // 30 frames, so the effect can add up.
    for (float pinch : {1e8f, -1e8f, 4.0f, -4.0f}) {
        for (int i = 0; i < 30; ++i) {
            gui->FreeTouch_Zoom(pinch);
            runner->RunFrame();
        }
        EXPECT_GE(camera.ZoomFactor, 0.7f) << pinch;
        EXPECT_LE(camera.ZoomFactor, 1.0f) << pinch;
    }
    // Back to the upper limit, so that a single pinch shows the direction: a smaller factor is a
    // closer view.
    camera.ZoomFactor = 1.0f;
    gui->FreeTouch_Zoom(1e8f);
    EXPECT_FLOAT_EQ(camera.ZoomFactor, 0.7f) << "spreading fingers zooms in to the limit";

    gui->FreeTouch_BeginMove({0, 0});
    EXPECT_TRUE(camera.IsTouched);
    const float angle = camera.PromoAngle;
    gui->FreeTouch_Move({20, 10}, {20, 10}, {0, 0});
    EXPECT_FLOAT_EQ(camera.PromoAngle, angle + 1.0f);
    gui->FreeTouch_EndMove({0, 0}, {-3, 0});
    EXPECT_FALSE(camera.IsTouched);
    // The swipe ended with -3 and leaves -1: its direction is kept, not its strength.
    EXPECT_EQ(camera.StaticSpeedSign, -1.0f) << "keeps turning the way of the last swipe";
}

TEST_F(MenuTest, APopupTakesNoPressesFromItsHideUntilItShowsAgain) {
    RecordingWidget* gold = PopupWidget(POPUP::BuyGold);
    engine::UIWidget* widget = gold->GetComponent<engine::UIWidget>();
    // Adds a UIWidget if the popup has none, so that there is an input flag to watch.
    if (!widget)
        widget = &gold->gameObject().AddComponent<engine::UIWidget>();
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Gold");
    Run(1.0);
    ASSERT_TRUE(Shown(gold));
    EXPECT_FALSE(widget->ignoreInput);
    GUIManager::GoBacK(); // a button that closes it
    // No frame runs between the back and this check, so the block must be set by the call itself
    // and not by the fade.
    EXPECT_TRUE(widget->ignoreInput) << "at once: a second tap in the same frame runs nothing";
    runner->RunFrames(3); // still fading, still drawn
    ASSERT_TRUE(gold->gameObject().activeSelf());
    // The popup is still partly visible here, which is when a player could still try to tap it.
    EXPECT_GT(gold->ShowPercent, 0.01f);
    EXPECT_TRUE(widget->ignoreInput);
    Run(1.0);
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Oil");
    Run(1.0);
    EXPECT_TRUE(Shown(gold));
    // Showing the popup again has to lift the block, or its buttons would stay dead after the
    // first close.
    EXPECT_FALSE(widget->ignoreInput);
}
