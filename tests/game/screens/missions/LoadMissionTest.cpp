// The loading screen starts the one load its argument asks for once it is fully shown; an
// argument that names no mission, or a mission the game manager will not load, leaves the
// player told and back where they were, and counts no race towards the interstitial.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/scene/SceneLoadContext.h"
#include "game/screens/missions/WidgetLoadMission.h"

namespace {

class LoadMission : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The tracks of scenes 1 and 2 exist in this world; mission 0 rides scene 1.
        for (const char* scene : {"Level 1", "Level 2", "Main Base"})
            world->scenes().RegisterScene(scene,
                                          [](engine::SceneLoadContext& ctx) { ctx.CreateObject("Track"); });
        GUIManager::GoToSection(SECTION::SelectMission, "");
        Run(1.5);
    }
};

struct LoadCase {
    const char* Data;
    bool Starts;      // a scene load begins
    int CounterAdded; // to VideoADManager::MissionPlayCounter
    SECTION SectionAfter;
};

TEST_F(LoadMission, StartsOnlyWhatIsThereAndTellsThePlayerOtherwise) {
    // Mission 3 rides scene 3, which this world lacks: the game manager refuses it.
    ASSERT_EQ(CommonDB::Missions[3].SceneNo, 3);
    const LoadCase cases[] = {
        {"Campagin;0", true, 1, SECTION::LoadMission},
        {"Online;1", true, 0, SECTION::LoadMission},
        {"Campagin;3", false, 0, SECTION::SelectMission},
        {"Campagin;", false, 0, SECTION::SelectMission},
        {"Campagin", false, 0, SECTION::SelectMission},
        {"Campagin;abc", false, 0, SECTION::SelectMission},
        {"Campagin;1x", false, 0, SECTION::SelectMission},
        {"Campagin;-1", false, 0, SECTION::SelectMission},
        {"Campagin;+1", false, 0, SECTION::SelectMission},
        {"Campagin;99999", false, 0, SECTION::SelectMission},
        {"Campagin;99999999999999", false, 0, SECTION::SelectMission},
        {"Online;x", false, 0, SECTION::OnlineMission},
        {"Nothing;0", false, 0, SECTION::Home},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Data);
        GameManager::AsyncOpMission.reset();
        VideoADManager::MissionPlayCounter = 0;
        Run(2.0); // any earlier toast has gone
        GUIManager::GoToSection(SECTION::Home, "");
        Run(1.0);
        GUIManager::GoToSection(SECTION::LoadMission, c.Data);
        // Nothing starts before the screen is fully shown.
        Run(0.4);
        EXPECT_EQ(GameManager::AsyncOpMission, nullptr);
        Run(0.6);
        EXPECT_EQ(GameManager::AsyncOpMission != nullptr, c.Starts);
        EXPECT_EQ(VideoADManager::MissionPlayCounter, c.CounterAdded);
        EXPECT_EQ(GUIManager::CurrentSectionValue(), c.SectionAfter);
        EXPECT_EQ(Toast(), c.Starts ? "" : Tr(Dic::unexpected_error));
        // Exactly once per show.
        auto* op = GameManager::AsyncOpMission.get();
        Run(1.0);
        EXPECT_EQ(GameManager::AsyncOpMission.get(), op);
        EXPECT_EQ(VideoADManager::MissionPlayCounter, c.CounterAdded);
        GameManager::AsyncOpMission.reset();
        GUIManager::GoToSection(SECTION::SelectMission, "");
    }
}

TEST_F(LoadMission, TheWayBackToTheBaseAsksForThePacedInterstitial) {
    CommonDB::IntADMissionCount = 2;
    const struct {
        int played;
        int consent; // -1: not answered
        int shown;
    } cases[] = {{1, 1, 0}, {2, -1, 1}, {2, 0, 1}, {3, 1, 1}}; // consent is the ad manager's to ask
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        VideoADManager::MissionPlayCounter = c.played;
        VideoADManager::InterstitialRequests = 0;
        ZorvanAnalytics::SetTag("gdpr_consent", c.consent);
        GameManager::AsyncOpMainBase.reset();
        GUIManager::GoToSection(SECTION::LoadMission, "MainBase");
        Run(1.0);
        EXPECT_EQ(VideoADManager::InterstitialRequests, c.shown);
        // The pacing restarts only when an interstitial really starts: no network shows one here.
        EXPECT_EQ(VideoADManager::MissionPlayCounter, c.played);
        EXPECT_NE(GameManager::AsyncOpMainBase, nullptr);
        GameManager::AsyncOpMainBase.reset();
        GUIManager::GoToSection(SECTION::SelectMission, "");
        Run(1.0);
    }
}

TEST(LoadMissionUid, ReadsOnlyDecimalRowsOfTheTable) {
    test_support::LoadShippedDatabaseOnce();
    EXPECT_EQ(WidgetLoadMission::ParseMissionUid("0"), 0);
    EXPECT_EQ(WidgetLoadMission::ParseMissionUid("12"), 12);
    for (const char* bad : {"", " 1", "1 ", "0x1", "1.0", "-0", "+3", "abc", "999999999", "2147483648"})
        EXPECT_FALSE(WidgetLoadMission::ParseMissionUid(bad).has_value()) << bad;
}

} // namespace
