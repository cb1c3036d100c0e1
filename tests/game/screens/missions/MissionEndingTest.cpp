#include "tests/game/screens/missions/EndingFixture.h"

#include "engine/ui/UISprite.h"
#include "game/ads/ADReason.h"
#include "game/ads/VideoADManager.h"

namespace {

int CountUpdates() {
    int n = 0;
    for (const Packet& p : PacketManager::PacketQueue)
        n += p.Kind == "PUT" && p.Url.rfind("client_id/", 0) == 0 && p.JsonDic &&
             p.JsonDic->contains("missions_data");
    return n;
}

} // namespace

// Every place the race can end at: the profile afterwards is what the formulas give, the screen
// shows it, and the controls of each branch are set whatever the previous ending left.
TEST_F(EndingTest, EachPlaceSettlesWhatTheFormulasGive) {
    Start();
    ASSERT_TRUE(RunToHome());
    const int uid = PlayableMission();
    ASSERT_GE(uid, 0);
    struct Case {
        int place;
        const char* label; // "" where stars are shown
    };
    // First place first: the later rows are replays, paid at PrizeAgain, and 5th follows a 2x
    // offer so that its controls must be set afresh.
    const Case cases[] = {{1, ""}, {2, ""}, {5, "5th"}, {4, ""}, {7, "7"}, {0, "-"}, {-2, "-"}, {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        ASSERT_TRUE(LoadRace(uid));
        const GameClient before = Client();
        const ClientMission record = before.missions_data[static_cast<std::size_t>(uid)];
        const ClientBike bike = before.bikes_data[static_cast<std::size_t>(before.bike_id.Get())];
        const Expected e = Formulas(before, uid, c.place);
        const int owedBefore = LevelUpGoldOwed::Get();
        const std::size_t updatesBefore = static_cast<std::size_t>(CountUpdates());
        EndRace(c.place, 2.0f);
        ASSERT_TRUE(RunToRevealed());

        EXPECT_EQ(Client().trophy.Get(), before.trophy.Get() + e.score);
        EXPECT_EQ(Client().money.Get(), before.money.Get() + e.prize);
        EXPECT_EQ(Ending().MissionPrize, e.prize);
        EXPECT_EQ(Ending().MissionScore, e.score);
        EXPECT_EQ(LevelUpGoldOwed::Get(), owedBefore + e.levelUpGold);
        const ClientMission& after = Client().missions_data[static_cast<std::size_t>(uid)];
        EXPECT_EQ(after.Stars.Get(), std::max(record.Stars.Get(), e.stars));
        if (c.place >= 1) {
            EXPECT_EQ(after.BestPlace.Get(), std::min(record.BestPlace.Get(), c.place));
            EXPECT_FLOAT_EQ(after.BestTime.Get(), std::min(record.BestTime.Get(), 61.5f + 59.25f));
        } else {
            EXPECT_EQ(after.BestPlace.Get(), record.BestPlace.Get()) << "no place, records untouched";
            EXPECT_FLOAT_EQ(after.BestTime.Get(), record.BestTime.Get());
        }
        const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(before.bike_id.Get())];
        const ClientBike& worn = Client().bikes_data[static_cast<std::size_t>(before.bike_id.Get())];
        EXPECT_FLOAT_EQ(worn.PrcEngine.Get(), std::max(bike.PrcEngine.Get() - row.EnginePerKM * 2.0f, 0.0f));
        EXPECT_FLOAT_EQ(worn.PrcTyre.Get(), std::max(bike.PrcTyre.Get() - row.TyrePerKM * 2.0f, 0.0f));
        EXPECT_FLOAT_EQ(Client().milage.Get(), before.milage.Get() + 2.0f);
        EXPECT_EQ(static_cast<std::size_t>(CountUpdates()), updatesBefore + 1) << "one update per race";

        // What the screen shows.
        WidgetMissionEnding& w = Ending();
        EXPECT_EQ(w.lblScore->text, MenuText::N0(e.score));
        EXPECT_EQ(w.lblPrize->text, MenuText::N0(e.prize));
        const bool starred = std::string(c.label).empty();
        EXPECT_EQ(Active(w.Stars), starred);
        EXPECT_EQ(Active(w.lblPostion), !starred);
        if (!starred) {
            EXPECT_EQ(w.lblPostion->text, c.label);
        }
        for (std::size_t i = 0; starred && i < w.StarIcons.size(); ++i)
            EXPECT_EQ(w.StarIcons[i]->spriteName,
                      static_cast<int>(i) < e.stars ? "icon Star" : "icon Star Empty");
        EXPECT_EQ(Active(w.btn2xReward), e.prize > 0) << "2x only for a prize";
        EXPECT_EQ(Active(w.btnRestart), e.prize <= 0);
        EXPECT_TRUE(w.btnRestart->isEnabled());
        EXPECT_TRUE(Active(w.iconOil));
        EXPECT_FALSE(Active(w.iconGold));
        EXPECT_TRUE(Active(w.objButtons));
        ASSERT_GE(w.lblLaps.size(), 2u);
        EXPECT_TRUE(Active(w.lblLaps[1]));
        EXPECT_EQ(w.lblBestTime->text, GUIManager::TimeToMsecString(59.25f));
        EXPECT_EQ(w.lblTotTime->text, GUIManager::TimeToMsecString(120.75f));

        // Leaving the screen and coming back in the same race settles nothing again.
        const int trophy = Client().trophy.Get();
        GUIManager::GoToSection(SECTION::MissionAction, "");
        runner->RunSeconds(1.0);
        GUIManager::GoToSection(SECTION::MissionEnding, "1");
        runner->RunSeconds(1.0);
        EXPECT_EQ(Client().trophy.Get(), trophy);
        EXPECT_EQ(Ending().MissionScore, e.score);
        ASSERT_TRUE(BackToHome());
    }
}

// More laps than the screen has labels: the labels there are show, the best is of every lap.
TEST_F(EndingTest, MoreLapsThanLabels) {
    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_TRUE(LoadRace(PlayableMission()));
    const std::vector<float> laps{70.0f, 66.0f, 65.0f, 64.0f, 63.0f, 62.0f, 58.5f};
    EndRace(3, 1.0f, laps);
    ASSERT_TRUE(RunToRevealed());
    WidgetMissionEnding& w = Ending();
    ASSERT_LT(w.lblLaps.size(), laps.size());
    for (std::size_t i = 0; i < w.lblLaps.size(); ++i)
        EXPECT_TRUE(Active(w.lblLaps[i])) << i;
    EXPECT_EQ(w.lblBestTime->text, GUIManager::TimeToMsecString(58.5f));
    EXPECT_EQ(w.lblMilage->text, GameDic::tr(Dic::milage_km).replace(0, 3, "1.0"));
    // No laps at all: the best shows the 1000 s it starts from, every label hidden. Ridden with
    // the distance in miles: 2 km show as 1.2 mi.
    ASSERT_TRUE(BackToHome());
    ASSERT_TRUE(LoadRace(PlayableMission()));
    engine::Prefs::SetInt("Unit", 1);
    EndRace(3, 2.0f, {});
    ASSERT_TRUE(RunToRevealed());
    EXPECT_EQ(w.lblMilage->text, GameDic::tr(Dic::milage_mile).replace(0, 3, "1.2"));
    engine::Prefs::SetInt("Unit", 0);
    EXPECT_EQ(w.lblBestTime->text, GUIManager::TimeToMsecString(1000.0f));
    for (engine::UILabel* lap : w.lblLaps)
        EXPECT_FALSE(Active(lap));
}

// The doubled prize asks the ads interface once and leaves the restart button in its place.
TEST_F(EndingTest, DoubledPrizeAsksForAVideoOnce) {
    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_TRUE(LoadRace(PlayableMission()));
    EndRace(1);
    ASSERT_TRUE(RunToRevealed());
    Ending().Btn2xReward_Clicked();
    Ending().Btn2xReward_Clicked();
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("vid_req_X2Reward", 0), 1);
    EXPECT_FALSE(Active(Ending().btn2xReward));
    EXPECT_TRUE(Active(Ending().btnRestart));
    // A watched video credits the prize again and shows the marker through the request layer.
    const int money = Client().money.Get();
    PacketManager::ShopAdReward(ADReason::X2Reward, Ending().MissionPrize);
    EXPECT_EQ(Client().money.Get(), money + Ending().MissionPrize);
    EXPECT_TRUE(Active(Ending().obj2xReward));
}

// An online ending earns nothing here: its count starts from 0 whatever the last campaign paid.
TEST_F(EndingTest, OnlineEndingShowsNoEarlierPrize) {
    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_TRUE(LoadRace(PlayableMission()));
    EndRace(1);
    ASSERT_TRUE(RunToRevealed());
    ASSERT_GT(Ending().MissionPrize, 0);
    const GameClient before = Client();
    GUIManager::GoToSection(SECTION::MissionAction, "");
    runner->RunSeconds(1.0);
    Mission().MissionKind = MissionManager::Mission_KIND::Online;
    Mission().ResultSettled = false;
    GUIManager::GoToSection(SECTION::MissionEnding, "0");
    ASSERT_TRUE(RunToRevealed());
    EXPECT_EQ(Ending().MissionPrize, 0);
    EXPECT_EQ(Ending().MissionScore, 0);
    EXPECT_EQ(Ending().lblPrize->text, "0");
    EXPECT_EQ(Client().trophy.Get(), before.trophy.Get());
    EXPECT_EQ(Client().money.Get(), before.money.Get());
    EXPECT_TRUE(Active(Ending().btnRestart));
    EXPECT_FALSE(Ending().btnRestart->isEnabled());
    EXPECT_FALSE(Active(Ending().btn2xReward));
    EXPECT_TRUE(Active(Ending().iconGold));
}

TEST(EndingText, PositionNamesAndCountSteps) {
    struct Case {
        std::string names;
        int place;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"1st,2nd,3rd,4th,5th", 5, "5th"},
                                           {"1st,2nd,3rd,4th,5th", 6, "6"},
                                           {"1st,2nd", 4, "4"},
                                           {"", 5, "5"},
                                           {"1st,,3rd", 2, "2"},
                                           {"1st,2nd", 0, "-"},
                                           {"1st,2nd", -3, "-"}})
        EXPECT_EQ(WidgetMissionEnding::PositionName(c.names, c.place), c.shown) << c.names << " " << c.place;
    // 1000 counts in 20 steps of 50, 30 one by one, and never past the end.
    EXPECT_EQ(WidgetMissionEnding::CountStep(1000, 1000), 50);
    EXPECT_EQ(WidgetMissionEnding::CountStep(30, 30), 1);
    EXPECT_EQ(WidgetMissionEnding::CountStep(1000, 7), 7);
    EXPECT_EQ(WidgetMissionEnding::CountStep(0, 0), 1);
}
