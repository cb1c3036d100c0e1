// The game as a new player starts it, through its own menus: from Home the RACE button, the
// mission list a new player lands on, its first mission's start, the loading screen and the race
// scene; then the way back to the garage.
#include "tests/game/flow/FlowFixture.h"

#include "engine/ui/UIButton.h"
#include "game/ads/VideoADManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuScreens.h"
#include "game/mission/MissionManager.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/home/WidgetHome.h"
#include "game/screens/missions/MissionScreens.h"
#include "game/screens/missions/WidgetSelectMission.h"

namespace {

class CampaignPath : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        MenuScreens::Clear();
        RegisterHomeScreens();
        RegisterMissionScreens();
        VideoADManager::MissionPlayCounter = 0;
    }
    void TearDown() override {
        FlowTest::TearDown();
        MenuScreens::Clear();
    }
    // Clicks a button of a screen as the player's tap would.
    static void Tap(MenuWidget& screen, const char* name) {
        auto* button = MenuFind::Get<engine::UIButton>(screen.gameObject(), name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->Click();
    }
};

TEST_F(CampaignPath, HomeToTheFirstRaceAndBack) {
    Start();
    ASSERT_TRUE(RunToHome());
    auto* home = GUIManager::Section<WidgetHome>();
    ASSERT_NE(home, nullptr);
    runner->RunSeconds(1.0);
    Tap(*home, "btnRace");
    runner->RunSeconds(1.5);
    ASSERT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    auto* select = GUIManager::Section<WidgetSelectMission>();
    ASSERT_TRUE(select->MissionListVisible()) << "a new player lands on class C's amateur list";
    EXPECT_EQ(select->MissionUID, 0);
    Tap(*select, "btnStart");
    runner->RunSeconds(0.1);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::LoadMission);
    ASSERT_TRUE(runner->RunUntil([] { return MissionManager::Me && MissionManager::Me->Started(); }, 600));
    EXPECT_EQ(MissionManager::Me->MissionUID, 0);
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 1);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("current_mission", -1), 0);

    // The pause screen's way out: the loading screen takes the player back to the garage.
    GUIManager::GoToSection(SECTION::LoadMission, "MainBase");
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 1);
}

} // namespace
