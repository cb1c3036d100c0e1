// Mission selection on the game's own menus: the class list and the carousel as a player
// meets them, and the lists the database can give that the screens must survive.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/platform/InputState.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/MenuText.h"
#include "game/screens/missions/GUIMissionFirstScrollItem.h"
#include "game/screens/missions/GUIMissionSecondScrollItem.h"
#include "game/screens/missions/MissionLists.h"
#include "game/screens/missions/WidgetMissionType.h"
#include "game/screens/missions/WidgetSelectMission.h"

#include <cmath>
#include <vector>

namespace {

class MissionSelection : public ScreenTest {
protected:
    WidgetSelectMission& Screen() { return *GUIManager::Section<WidgetSelectMission>(); }
    // The missions the carousel shows, in card order (cards in use only).
    std::vector<int> Cards() {
        std::vector<int> out;
        for (GUIMissionSecondScrollItem* card : Screen().SecondItems)
            if (card->InUse())
                out.push_back(card->MissionUID);
        return out;
    }
    void Win(int uid, int stars = 3) {
        Client().missions_data[static_cast<std::size_t>(uid)].Stars = stars;
        Client().missions_data[static_cast<std::size_t>(uid)].BestPlace = 1;
    }
    // A table of our own: rows of (No, Class, Level, ReqUID), UIDs by position.
    struct Row {
        int No;
        const char* Class;
        const char* Level;
        int ReqUID;
    };
    void Table(const std::vector<Row>& rows) {
        CommonDB::Missions.clear();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            CommonDB::MissionData m = savedMissions.front();
            m.UID = static_cast<int>(i);
            m.No = rows[i].No;
            m.Class = rows[i].Class;
            m.Level = rows[i].Level;
            m.ReqUID = rows[i].ReqUID;
            m.Name = "M" + std::to_string(i);
            CommonDB::Missions.push_back(m);
        }
    }
};

TEST_F(MissionSelection, AFirstTimePlayerLandsOnClassCAmateurWhateverTheBike) {
    Client().bike_id = 12; // not a class C bike
    Go(SECTION::SelectMission);
    ASSERT_TRUE(Screen().MissionListVisible());
    EXPECT_EQ(Cards(),
              MissionLists::Slots(MissionLists::LevelMissions(MissionLists::ClassMissions("C"), "Amr")));
    EXPECT_EQ(Cards().front(), 0);
    // Centred on the first mission, which is the only one open.
    EXPECT_EQ(Screen().MissionUID, 0);
    EXPECT_TRUE(Screen().SecondItems[0]->Unlocked);
    EXPECT_FALSE(Screen().SecondItems[1]->Unlocked);
    // Back returns to the class list and stays on the section.
    GUIManager::GoBacK();
    Run(0.5);
    EXPECT_FALSE(Screen().MissionListVisible());
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
}

TEST_F(MissionSelection, ClassListShowsStarsAndLocksAndChecksTheBikesClass) {
    Win(0);
    Win(1, 1);
    Client().bike_id = 0; // class C
    Go(SECTION::SelectMission);
    ASSERT_FALSE(Screen().MissionListVisible());
    GUIMissionFirstScrollItem& c = *Screen().FirstItems[0];
    EXPECT_EQ(c.lblStars->text, "4/" + std::to_string(3 * c.dbClassMissions.size()));
    EXPECT_TRUE(c.btnAmature->Unlocked);
    EXPECT_FALSE(c.btnPro->Unlocked);
    EXPECT_EQ(c.Background->spriteName, "Class C Color");
    EXPECT_EQ(Screen().FirstItems[1]->Background->spriteName, "Class B BW");

    // A class B level on a class C bike: the toast names the class, the page stays.
    Screen().FirstItems[1]->btnAmature_Clicked();
    Run(0.1);
    EXPECT_NE(Toast().find('B'), std::string::npos) << Toast();
    EXPECT_FALSE(Screen().MissionListVisible());
    Run(2.0);

    // The level button of each copy opens its own class: the copies' handlers are their own.
    Screen().FirstItems[0]->btnAmature->Button->Click();
    Run(0.1);
    ASSERT_TRUE(Screen().MissionListVisible());
    EXPECT_EQ(Cards(), Screen().FirstItems[0]->dbAmrMissions);
}

TEST_F(MissionSelection, StartingAMissionRemembersItAndLockedOnesSayWhy) {
    Go(SECTION::SelectMission);
    GUIMissionSecondScrollItem& second = *Screen().SecondItems[1];
    second.btnStartMission_Clicked();
    Run(0.1);
    EXPECT_EQ(Toast(), Tr(Dic::locked_mission));
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    Run(2.0);
    Screen().BtnStart_Clicked(); // the centred card: mission 0
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::LoadMission);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("current_mission", -1), 0);
}

TEST_F(MissionSelection, ReopensOnTheLastStartedMissionOrTheOneAfterItOnceWon) {
    Win(0);
    Win(1);
    Client().bike_id = 0;
    ZorvanAnalytics::SetTag("current_mission", 1);
    Go(SECTION::SelectMission);
    Screen().GotoSecondItems(Screen().FirstItems[0]->dbAmrMissions);
    Run(2.0);
    EXPECT_EQ(Screen().MissionUID, 2) << "mission 1 has its three stars: the next, unplayed one";
    // The arrows step one card; the left one stops at the first card.
    Screen().BtnLeft_Clicked();
    Run(2.0);
    EXPECT_EQ(Screen().MissionUID, 1);
    Screen().BtnLeft_Clicked();
    Run(2.0);
    EXPECT_EQ(Screen().MissionUID, 0);
    Screen().BtnLeft_Clicked();
    Run(2.0);
    EXPECT_EQ(Screen().MissionUID, 0);
    EXPECT_FALSE(Screen().btnLeft->activeSelf());
    // 1 star of a 1200 prize leaves 800 to win; three stars show the replay prize.
    Screen().BtnRight_Clicked();
    Run(2.0);
    EXPECT_EQ(Screen().lblMissionOil->text, MenuText::N0(CommonDB::Missions[1].PrizeAgain));
}

TEST_F(MissionSelection, OilStillToWinRoundsHalvesToEven) {
    CommonDB::Missions[0].Prize = 100;
    CommonDB::Missions[0].PrizeAgain = 25;
    const std::pair<int, int> cases[] = {{0, 100}, {1, 67}, {2, 33}, {3, 25}};
    for (const auto& [stars, oil] : cases) {
        Win(0, stars);
        EXPECT_EQ(MissionLists::OilStillToWin(0), oil) << stars;
    }
    // Stars outside 0..3 in a record read clamped.
    Win(0, 7);
    EXPECT_EQ(MissionLists::OilStillToWin(0), 25);
    Win(0, -2);
    EXPECT_EQ(MissionLists::OilStillToWin(0), 100);
}

// Lists the database can give. Each case failed before: a hole or a lost mission in the
// carousel, a card that kept its mission, more cards than the carousel has, a level that
// could be opened with nothing in it, a lock that never opens.
TEST_F(MissionSelection, ListsOrderedWithoutHolesCappedAndBounded) {
    // Level Amr of class C: Nos 0, 1, 3 and a shared 1.
    Table({{0, "C", "Amr", -1},
           {1, "C", "Amr", 0},
           {3, "C", "Amr", 1},
           {1, "C", "Amr", 0},
           {0, "C", "Pro", 99},
           {1, "C", "Pro", -7},
           {0, "B", "Amr", 6}});
    EXPECT_EQ(MissionLists::Slots({0, 1, 2, 3}), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(MissionLists::Slots({2, 99, -1, 0}), (std::vector<int>{0, 2}));
    // A ReqUID outside the table (or the mission itself) locks, logged.
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(MissionLists::Unlocked(4));
        EXPECT_FALSE(MissionLists::Unlocked(5));
        EXPECT_FALSE(MissionLists::Unlocked(6)) << "requires itself";
        EXPECT_TRUE(log.Contains("does not exist"));
    }
    Win(0);
    Win(1);
    Client().bike_id = 0;
    Go(SECTION::SelectMission);
    GUIMissionFirstScrollItem& c = *Screen().FirstItems[0];
    Screen().GotoSecondItems(c.dbAmrMissions);
    Run(1.0);
    EXPECT_EQ(Cards(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_TRUE(Screen().SecondItems[3]->Unlocked) << "mission 2 (No 3) opens after mission 1";
    // Level Chp is empty: locked, 0/0.
    EXPECT_FALSE(c.btnChampion->Unlocked);
    EXPECT_EQ(c.btnChampion->lblStars->text, "0/0");
    EXPECT_FALSE(c.btnChampion->Button->isEnabled());
    // A shorter list after a longer one: the hidden cards forget their missions, and a stale
    // centred mission starts nothing.
    Screen().GotoSecondItems({0});
    Run(1.0);
    EXPECT_EQ(Cards(), (std::vector<int>{0}));
    for (std::size_t i = 1; i < Screen().SecondItems.size(); ++i) {
        EXPECT_EQ(Screen().SecondItems[i]->MissionUID, -1) << i;
        EXPECT_FALSE(Screen().SecondItems[i]->GetComponent<engine::UIWidget>()->uid.has_value()) << i;
    }
    Screen().MissionUID = 3;
    Screen().BtnStart_Clicked();
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
}

TEST_F(MissionSelection, MoreThanTwentyMissionsAndMissingRecords) {
    std::vector<Row> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({i, "C", "Amr", i - 1});
    Table(rows);
    // The profile has records for only 10 of them: the rest read as never won.
    Client().missions_data.resize(10);
    Win(0);
    engine::ScopedLogCapture log;
    Go(SECTION::SelectMission);
    GUIMissionFirstScrollItem& c = *Screen().FirstItems[0];
    Screen().GotoSecondItems(c.dbAmrMissions);
    Run(1.0);
    EXPECT_EQ(Cards().size(), 20u);
    EXPECT_TRUE(log.Contains("only the first 20"));
    EXPECT_EQ(MissionLists::Stars(24), 0);
    EXPECT_EQ(MissionLists::BestTime(24), 9000.0f);
    EXPECT_EQ(c.lblStars->text, "3/75");
    EXPECT_EQ(Client().missions_data.size(), 10u) << "the records are never resized";
}

TEST_F(MissionSelection, ADraggedCarouselComesToRestOnACard) {
    // The player's finger through the UI camera, frame by frame.
    engine::InputState input;
    runner->loop().hooks().ui = [&](float) { engine::UIKit::Update(*world, input, 1280, 720); };
    auto frame = [&] {
        runner->RunFrames(1);
        input.BeginFrame();
    };
    Win(0);
    Win(1);
    Win(2);
    Client().bike_id = 0;
    Go(SECTION::SelectMission);
    Screen().GotoSecondItems(Screen().FirstItems[0]->dbAmrMissions);
    Run(2.0);
    const int before = Screen().MissionUID;
    // Mission 3, the last card, is centred; the finger pulls the cards to the right.
    input.SetMousePosition({200, 330});
    input.SetMouseButton(engine::MouseButton::Left, true);
    frame();
    for (int x = 220; x <= 520; x += 20) {
        input.SetMousePosition({static_cast<float>(x), 330});
        frame();
    }
    input.SetMouseButton(engine::MouseButton::Left, false);
    frame();
    Run(3.0);
    runner->loop().hooks().ui = nullptr;
    // At rest exactly on a card in use, which is the centred one.
    const float x = Screen().scrSecondItems->content->transform().localPosition().x;
    int resting = -1;
    for (GUIMissionSecondScrollItem* card : Screen().SecondItems)
        if (card->InUse() && std::abs(x + card->transform().localPosition().x) < 0.5f)
            resting = card->MissionUID;
    ASSERT_NE(resting, -1) << x;
    EXPECT_EQ(Screen().MissionUID, resting);
    EXPECT_LT(resting, before) << "the drag moved back along the list";
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission) << "a drag is not a tap on a card";
}

TEST_F(MissionSelection, TheMissionTypePopupLeadsToTheCampaign) {
    Go(SECTION::Home);
    GUIManager::ShowPopupMessage(POPUP::MissionType, "");
    Run(1.0);
    auto* popup = GUIManager::Popup<WidgetMissionType>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_FALSE(popup->btnOnline->isEnabled()) << "online races have no screen yet";
    popup->btnCampain_Clicked();
    Run(1.5);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(gui->BottomWidget->lblBtn2->text, Tr(Dic::race));
}

} // namespace
