#include "tests/game/screens/missions/EndingFixture.h"

#include "game/ads/VideoADManager.h"

namespace {

bool LevelUpShown() {
    return GUIManager::CurrentPopupValue() == POPUP::LevelUp && GUIManager::Popup<WidgetLevelUp>() &&
           GUIManager::Popup<WidgetLevelUp>()->gameObject().activeSelf();
}

} // namespace

// A level-up in one race, a restart, a second race: the gold stays owed through both and the
// garage's popup pays it once.
TEST_F(EndingTest, RestartAfterLevelUpKeepsTheGoldAndPaysItOnce) {
    Start();
    ASSERT_TRUE(RunToHome());
    const int uid = PlayableMission();
    SetTrophy(CommonDB::LevelToScore(2) - 1);
    const int gold = Client().gold.Get();
    ASSERT_TRUE(LoadRace(uid));
    const Expected first = Formulas(Client(), uid, 1);
    ASSERT_GT(first.levelUpGold, 0);
    EndRace(1);
    ASSERT_TRUE(RunToRevealed());
    EXPECT_EQ(LevelUpGoldOwed::Get(), first.levelUpGold);
    EXPECT_TRUE(Active(Ending().objGoldPrize));
    EXPECT_EQ(Ending().lblLevelGoldPrize->text, std::to_string(first.levelUpGold));
    EXPECT_EQ(Ending().lblLvl1->text, "Lv 2");

    Ending().Restart_Clicked();
    ASSERT_TRUE(WaitForRace());
    EXPECT_EQ(LevelUpGoldOwed::Get(), first.levelUpGold) << "the new race keeps what is owed";
    EXPECT_FALSE(LevelUpShown());
    EndRace(0);
    ASSERT_TRUE(RunToRevealed());
    EXPECT_EQ(Client().gold.Get(), gold);

    ASSERT_TRUE(BackToHome());
    EXPECT_FALSE(LevelUpShown()) << "half a second after the garage";
    runner->RunSeconds(1.0);
    ASSERT_TRUE(LevelUpShown());
    EXPECT_EQ(LevelUp().lblPrize->text, std::to_string(first.levelUpGold));
    EXPECT_EQ(LevelUp().lblLevel->text, std::to_string(CommonDB::ScoreToLevel(Client().trophy)));
    LevelUp().btnGather_Clicked();
    LevelUp().btnGather_Clicked();
    EXPECT_EQ(Client().gold.Get(), gold + first.levelUpGold);
    EXPECT_EQ(LevelUpGoldOwed::Get(), 0);
    EXPECT_GE(CountExact("PUT", "client_id/-") + CountPackets("PUT", "client_id/"), 1);

    // On disk as well: the gold and the cleared debt were written together.
    engine::Prefs stored(m_dir / "prefs.json");
    ASSERT_TRUE(stored.Load());
    EXPECT_FALSE(stored.Get(LevelUpGoldOwed::PrefKey).has_value());

    // The next return to the garage opens no popup.
    ASSERT_TRUE(LoadRace(uid));
    EndRace(0);
    ASSERT_TRUE(RunToRevealed());
    ASSERT_TRUE(BackToHome());
    runner->RunSeconds(1.0);
    EXPECT_FALSE(LevelUpShown());
}

// Quitting from the ending, before the garage, loses nothing: the next start pays.
TEST_F(EndingTest, QuitBeforeTheGarageThenANewStartPays) {
    Start();
    ASSERT_TRUE(RunToHome());
    SetTrophy(CommonDB::LevelToScore(2) - 1);
    const int gold = Client().gold.Get();
    ASSERT_TRUE(LoadRace(PlayableMission()));
    const Expected e = Formulas(Client(), PlayableMission(), 1);
    EndRace(1);
    ASSERT_TRUE(RunToRevealed());
    Stop();

    Start();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(Client().gold.Get(), gold);
    runner->RunSeconds(1.0);
    ASSERT_TRUE(LevelUpShown());
    LevelUp().btnGather_Clicked();
    EXPECT_EQ(Client().gold.Get(), gold + e.levelUpGold);
    Stop();

    Start();
    ASSERT_TRUE(RunToHome());
    runner->RunSeconds(1.0);
    EXPECT_FALSE(LevelUpShown()) << "paid once";
    EXPECT_EQ(Client().gold.Get(), gold + e.levelUpGold);
}

// A race that crosses two levels credits one level's prize; the badge and the popup show that
// amount, not the prize of the level reached.
TEST_F(EndingTest, CrossingTwoLevelsShowsTheCreditedAmount) {
    Start();
    ASSERT_TRUE(RunToHome());
    const int uid = PlayableMission();
    CommonDB::Missions[static_cast<std::size_t>(uid)].Score = CommonDB::LevelToScore(6);
    SetTrophy(CommonDB::LevelToScore(4) - 1); // level 3; the race reaches level 6 or beyond
    const int gold = Client().gold.Get();
    ASSERT_TRUE(LoadRace(uid));
    EndRace(1);
    ASSERT_TRUE(RunToRevealed());
    const int credited = CommonDB::LevelGoldPrize(4);
    ASSERT_NE(credited, CommonDB::LevelGoldPrize(CommonDB::ScoreToLevel(Client().trophy)));
    EXPECT_EQ(LevelUpGoldOwed::Get(), credited);
    EXPECT_EQ(Ending().lblLevelGoldPrize->text, std::to_string(credited));
    // In the Iran market the popup first asks for an interstitial.
    const int interstitials = VideoADManager::InterstitialRequests;
    const MarketRegion region = GameDic::Store.Region;
    GameDic::Store.Region = MarketRegion::Iran;
    ASSERT_TRUE(BackToHome());
    runner->RunSeconds(1.0);
    ASSERT_TRUE(LevelUpShown());
    GameDic::Store.Region = region;
    EXPECT_EQ(VideoADManager::InterstitialRequests, interstitials + 1);
    EXPECT_EQ(LevelUp().lblPrize->text, std::to_string(credited));
    LevelUp().btnGather_Clicked();
    EXPECT_EQ(Client().gold.Get(), gold + credited);
}

TEST_F(EndingTest, OwedGoldIsKeptEncipheredAndAnUnreadableValueOwesNothing) {
    Start();
    ASSERT_TRUE(RunToHome());
    LevelUpGoldOwed::Add(20);
    LevelUpGoldOwed::Add(-5);
    LevelUpGoldOwed::Add(10);
    EXPECT_EQ(LevelUpGoldOwed::Get(), 30);
    // Stored enciphered: not the plain number (the cipher text may contain any digits).
    const std::string stored = engine::Prefs::GetString(LevelUpGoldOwed::PrefKey);
    EXPECT_NE(stored, "30");
    EXPECT_FALSE(engine::Prefs::HasKey(LevelUpGoldOwed::PrefKey) &&
                 stored.find_first_not_of("0123456789") == std::string::npos);
    for (const char* bad : {"", "not enciphered", "AAAA"}) {
        engine::Prefs::SetString(LevelUpGoldOwed::PrefKey, bad);
        EXPECT_EQ(LevelUpGoldOwed::Get(), 0) << bad;
    }
    engine::Prefs::SetInt(LevelUpGoldOwed::PrefKey, 40);
    EXPECT_EQ(LevelUpGoldOwed::Get(), 0);
    EXPECT_EQ(LevelUpGoldOwed::Take(), 0);
    EXPECT_FALSE(engine::Prefs::HasKey(LevelUpGoldOwed::PrefKey));
}
