/*
 * Plays scenarios on the whole game through the EndingTest fixture: the start of a race with and
 * without its tutorial, and the messages that request code sends to the menus. Each test calls
 * Start and RunToHome first, and the race tests then load a mission and call
 * MissionManager::StartMission. The tests act through static entry points and read the result from
 * shared state: the world clock, the engine's time scale, the current section or popup and the
 * "tut_showed" tag. That tag decides whether the tutorial appears, so it must be set or left unset
 * before a race begins.
 */
#include "tests/game/screens/missions/EndingFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/menus/WidgetToast.h"
#include "game/net/GUINoConnection.h"
#include "game/net/NetUI.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/home/WidgetHome.h"
#include "game/screens/home/WidgetNoConnection.h"
#include "game/screens/missions/GUITutorial.h"

namespace {

// Looked up afresh on each call, so after a restart the tests read the tutorial of the current
// MissionManager::Me and not one kept from the race before. It gives null when the manager or its
// Tutorial object is missing.
GUITutorial* Tutorial() {
    return MissionManager::Me && MissionManager::Me->Tutorial
               ? MissionManager::Me->Tutorial->GetComponent<GUITutorial>()
               : nullptr;
}

} // namespace

// The first race's tutorial stops time until it is dismissed, lets no pause start beneath it,
// gives back the time scale it found and is never shown again.
TEST_F(EndingTest, TutorialHoldsTimeAndBlocksThePause) {
    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_TRUE(LoadRace(PlayableMission()));
    ASSERT_TRUE(Tutorial());
    // Without a back section the refused GoBacK below would prove nothing, as there would be no
    // pause to reach.
    GUIManager::Me->FindSection(SECTION::MissionAction)->BackSection = SECTION::Pause; // as the HUD does
    // A scale other than 1 tells giving back the found value apart from merely resetting to normal
    // speed.
    engine::Time::SetTimeScale(0.5f);
    MissionManager::StartMission();
    ASSERT_TRUE(runner->RunUntil([] { return Tutorial()->gameObject().activeSelf(); }, 600));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const double frozen = world->clock().time();
    GUIManager::GoBacK();
    runner->RunSeconds(1.0);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::MissionAction) << "no pause under the tutorial";
    // Exact equality is right here: at scale 0 a second of frames adds nothing to the clock.
    EXPECT_DOUBLE_EQ(world->clock().time(), frozen);
    EXPECT_EQ(Mission().TrafficLight, 0);

    // The dismissal takes effect inside the click: scale, visibility and tag are checked before
    // another frame runs.
    Tutorial()->Main_Clicked();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(Tutorial()->gameObject().activeSelf());
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("tut_showed", 0), 1);
    runner->RunSeconds(1.0);
    EXPECT_GT(world->clock().time(), frozen);
    // The same call that was refused above now reaches Pause, which shows that the tutorial was
    // what held it back.
    GUIManager::GoBacK();
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::Pause);
    engine::Time::SetTimeScale(1.0f);

    // Dismissed once: the next race starts without it.
    GUIManager::GoToSection(SECTION::MissionAction, "");
    EndRace(0);
    ASSERT_TRUE(RunToRevealed());
    Ending().Restart_Clicked();
    ASSERT_TRUE(WaitForRace());
    MissionManager::StartMission();
    // A fixed run, since a tutorial that must stay away gives no event to wait for.
    runner->RunSeconds(3.5);
    EXPECT_FALSE(Tutorial()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The intro's end and the start button may both start the race: the second does nothing.
TEST_F(EndingTest, StartMissionTwiceStartsOnce) {
    Start();
    ASSERT_TRUE(RunToHome());
    // With the tutorial marked as shown, nothing stops the clock that this test measures by.
    ZorvanAnalytics::SetTag("tut_showed", 1);
    ASSERT_TRUE(LoadRace(PlayableMission()));
    const double started = world->clock().time();
    MissionManager::StartMission();
    runner->RunSeconds(1.0);
    MissionManager::StartMission();
    ASSERT_TRUE(runner->RunUntil([] { return GameManager::GameMode == Game_MODE::MissionAction; }, 600));
    // Had the second call begun the start again, the race would come about one second later, far
    // outside the 0.05 tolerance.
    EXPECT_NEAR(world->clock().time() - started, 3.0 * MissionManager::StartStepSeconds, 0.05);
}

// The home screens are registered before Start. Each message is sent through its static call and
// then read back from the widget it should change.
TEST_F(EndingTest, RequestMessagesReachTheMenus) {
    RegisterHomeScreens();
    Start();
    ASSERT_TRUE(RunToHome());
    NetUI::Toast(Dic::gift_used);
    runner->RunSeconds(0.1);
    ASSERT_TRUE(GUIManager::Me->ToastScreen->gameObject().activeSelf());
    EXPECT_EQ(GUIManager::Me->ToastScreen->lblMainText->text,
              GUIManager::LangFix(GameDic::tr(Dic::gift_used)));

    // The support answer's marker on Home: hidden until an answer comes, then shown.
    auto* home = GUIManager::Section<WidgetHome>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->NewSupportMessage);
    EXPECT_FALSE(home->NewSupportMessage->activeSelf());
    NetUI::SupportMarker(true);
    // Checks the whole parent chain, so the marker must really be on the open Home; the hidden
    // checks look at its own flag.
    EXPECT_TRUE(home->NewSupportMessage->activeInHierarchy());
    NetUI::SupportMarker(false);
    EXPECT_FALSE(home->NewSupportMessage->activeSelf());

    runner->RunSeconds(3.0);
    GUIManager::ShowPopupMessage(POPUP::GiftCode, "");
    runner->RunSeconds(1.0);
    ASSERT_EQ(GUIManager::CurrentPopupValue(), POPUP::GiftCode);
    NetUI::Back();
    runner->RunSeconds(1.0);
    EXPECT_FALSE(GUIManager::Me->FindPopup(POPUP::GiftCode)->PopupWidget->gameObject().activeSelf());

    // The no-connection panel shows while the queue's panel is up, then goes.
    WidgetNoConnection* panel = nullptr;
    for (WidgetNoConnection* p : world->FindObjectsOfType<WidgetNoConnection>())
        panel = p;
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Visible());
    PacketManager::Me->NoConnection->Show();
    runner->RunSeconds(0.1);
    EXPECT_TRUE(panel->Visible());
    EXPECT_FLOAT_EQ(panel->Panel->alpha, 1.0f);
    // Nothing hides the panel by hand: it has to go by itself once MaxEnabledTime has passed, with
    // half a second to spare.
    runner->RunSeconds(PacketManager::Me->NoConnection->MaxEnabledTime + 0.5);
    EXPECT_FALSE(panel->Visible());
}
