// The social screens on the game's own menus: the leaderboard's rows from real answers (a
// comma in a name, out-of-range numbers, more players than rows, no answer, a late answer),
// the online rows of a short table, a won online race paid once, the start popup's events and
// buttons, and the host's installed-app answers reaching the free-gold rows.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/db/OnlineMissionRows.h"
#include "game/events/EventManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/host/HostActivity.h"
#include "game/menus/MenuFind.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/screens/rewards/RewardScreens.h"
#include "game/screens/rewards/WidgetFreeGold.h"
#include "game/screens/social/GUIEventButton.h"
#include "game/screens/social/GUILeaderBoardItemContainer.h"
#include "game/screens/social/GUIOnlineMissionContainer.h"
#include "game/screens/social/OnlineRace.h"
#include "game/screens/social/SocialScreens.h"
#include "game/screens/social/WidgetLeaderBoard.h"
#include "game/screens/social/WidgetOnlineMission.h"
#include "game/screens/social/WidgetOnlineSearch.h"
#include "game/screens/social/WidgetStartPopup.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace {

class SocialTest : public ScreenTest {
protected:
    void SetUp() override {
        MenuScreens::Clear();
        ScreenTest::SetUp();
        savedOnline = CommonDB::OnlineMissions; // the database is loaded now
        savedServer = ServerManager::ServerEnabled;
    }
    void TearDown() override {
        PacketManager::PacketQueue.clear();
        ServerManager::ServerEnabled = savedServer;
        OnlineRace::Pending().reset();
        AndroidPlugin::OnMessage = nullptr;
        EventManager::ShowEvent = nullptr;
        CommonDB::OnlineMissions = savedOnline;
        ScreenTest::TearDown();
    }
    // The reward and social families on top of the fixture's.
    void RegisterScreens() override {
        ScreenTest::RegisterScreens();
        RegisterRewardScreens();
        RegisterSocialScreens();
    }
    WidgetLeaderBoard& OpenLeaderBoard() {
        GUIManager::ShowPopupMessage(POPUP::LeaderBoard, "");
        Run(1.0);
        auto* board = GUIManager::Popup<WidgetLeaderBoard>();
        EXPECT_NE(board, nullptr);
        return *board;
    }
    static std::string Answer(long long myRank, const std::vector<nlohmann::json>& players) {
        nlohmann::json array = nlohmann::json::array({{{"myRank", myRank}}});
        for (const auto& p : players)
            array.push_back(p);
        return array.dump();
    }
    static nlohmann::json Player(const std::string& name, long long score, long long xp = 0) {
        return {{"name", name}, {"score", score}, {"xp", xp}};
    }
    static std::string Text(const engine::UILabel* label) {
        return label ? label->text : std::string("<none>");
    }
    static bool Spinning(const GUILeaderBoardItemContainer& row) {
        for (const engine::GameObject* spinner : row.Waitings)
            if (spinner->activeInHierarchy())
                return true;
        return false;
    }

    bool savedServer = false;
    std::vector<CommonDB::OnlineMission> savedOnline;
};

TEST_F(SocialTest, LeaderBoardRowsAreRecordsAndABadRowIsDroppedAlone) {
    ServerManager::ServerEnabled = true; // the request waits in the queue
    Go(SECTION::Home);
    Client().trophy = 1234;
    WidgetLeaderBoard& board = OpenLeaderBoard();
    ASSERT_EQ(board.TopPlayers.size(), 100u);
    EXPECT_TRUE(board.Waiting());
    EXPECT_TRUE(Spinning(*board.TopPlayers[0]));
    EXPECT_TRUE(Spinning(*board.TopPlayers[99]));

    // A comma in one name, a score past 2^31-1 and one below 0: the rows around them stay.
    const int high = 60000;
    board.OnAnswer(Answer(7, {Player("Comma, Rider", high, 3), Player("Overflow", 1LL << 40),
                              Player("Negative", -5), Player("After Comma", 500, 99999)}));
    EXPECT_FALSE(board.Waiting());
    EXPECT_EQ(Text(board.lblMyRank), "7");
    EXPECT_EQ(Text(board.lblMyScore), "1,234");
    const GUILeaderBoardItemContainer& first = *board.TopPlayers[0];
    const GUILeaderBoardItemContainer& second = *board.TopPlayers[1];
    EXPECT_EQ(Text(first.lblClientName), "Comma, Rider");
    EXPECT_EQ(Text(first.lblClientScore), "60,000");
    // The level follows the score, not the xp the game never changes.
    EXPECT_EQ(Text(first.lblClientLevel), "Lv " + std::to_string(CommonDB::ScoreToLevel(high)));
    EXPECT_NE(CommonDB::ScoreToLevel(high), CommonDB::ScoreToLevel(3));
    EXPECT_EQ(Text(second.lblClientName), "After Comma");
    EXPECT_EQ(Text(second.lblClientLevel), "Lv " + std::to_string(CommonDB::ScoreToLevel(500)));
    EXPECT_FALSE(Spinning(first));
    // Rows past the list are hidden, not left spinning or showing an older answer's names.
    for (std::size_t k = 2; k < board.TopPlayers.size(); ++k)
        EXPECT_FALSE(board.TopPlayers[k]->gameObject().activeSelf()) << k;
    EXPECT_FALSE(board.objRetry->activeSelf());
}

TEST_F(SocialTest, LeaderBoardAnswersOfEveryShape) {
    ServerManager::ServerEnabled = true;
    Go(SECTION::Home);
    WidgetLeaderBoard& board = OpenLeaderBoard();
    // 150 players: the hundred rows are filled and nothing is written past them.
    std::vector<nlohmann::json> many;
    for (int i = 0; i < 150; ++i)
        many.push_back(Player("p" + std::to_string(i), 1000 - i));
    board.OnAnswer(Answer(0, many));
    EXPECT_EQ(Text(board.TopPlayers[99]->lblClientName), "p99");
    EXPECT_TRUE(board.TopPlayers[99]->gameObject().activeSelf());
    EXPECT_EQ(Text(board.lblMyRank), "-") << "a rank of 0 is no rank";

    // Unreadable answers and no answer at all: the retry, and no row left spinning.
    for (const std::optional<std::string>& bad :
         {std::optional<std::string>(), std::optional<std::string>("not json"),
          std::optional<std::string>("[]"), std::optional<std::string>(R"([{"rank":1}])")}) {
        board.btnRetry_Clicked();
        EXPECT_TRUE(board.Waiting());
        EXPECT_TRUE(Spinning(*board.TopPlayers[0])) << "a new request shows the spinners again";
        EXPECT_FALSE(board.objRetry->activeSelf());
        board.OnAnswer(bad);
        EXPECT_TRUE(board.objRetry->activeSelf()) << bad.value_or("null");
        for (const GUILeaderBoardItemContainer* row : board.TopPlayers)
            EXPECT_FALSE(row->gameObject().activeInHierarchy() && Spinning(*row)) << bad.value_or("null");
    }
}

TEST_F(SocialTest, ALeaderBoardAnswerToAnEarlierOpeningIsDropped) {
    ServerManager::ServerEnabled = true;
    Go(SECTION::Home);
    WidgetLeaderBoard& board = OpenLeaderBoard();
    ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
    PacketCallback first = PacketManager::PacketQueue.front().Callback;
    board.btnRetry_Clicked();
    ASSERT_EQ(PacketManager::PacketQueue.size(), 2u);
    PacketCallback second = PacketManager::PacketQueue.back().Callback;
    first(Answer(3, {Player("Old", 10)}));
    EXPECT_TRUE(board.Waiting()) << "the first request's answer is not this opening's";
    EXPECT_TRUE(Spinning(*board.TopPlayers[0]));
    second(Answer(4, {Player("New", 20)}));
    EXPECT_EQ(Text(board.TopPlayers[0]->lblClientName), "New");
    // An answer after the popup is gone calls into nothing.
    PacketManager::PacketQueue.clear();
    world.reset();
    second(Answer(5, {Player("Late", 30)}));
}

TEST_F(SocialTest, WithoutAServerTheLeaderBoardSaysSoAtOnce) {
    ServerManager::ServerEnabled = false;
    Go(SECTION::Home);
    WidgetLeaderBoard& board = OpenLeaderBoard();
    EXPECT_FALSE(board.Waiting());
    EXPECT_TRUE(board.objRetry->activeSelf());
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
}

TEST_F(SocialTest, OnlineRowsFollowAShortTableAndTheirOwnClasses) {
    // Three rows, in another order than the default names.
    CommonDB::OnlineMissions.resize(3);
    CommonDB::OnlineMissions[0].Class = "B";
    CommonDB::OnlineMissions[1].Class = "C";
    CommonDB::OnlineMissions[2].Class = "SS";
    CommonDB::OnlineMissions[1].Cost = 10;
    CommonDB::OnlineMissions[2].Cost = 100000;
    Go(SECTION::Home);
    Go(SECTION::OnlineMission);
    auto* screen = GUIManager::Section<WidgetOnlineMission>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->OnlineMissionItems.size(), OnlineMissionRows::MaxRows);
    EXPECT_EQ(Text(screen->OnlineMissionItems[0]->lblTitle), "B");
    EXPECT_EQ(Text(screen->OnlineMissionItems[1]->lblTitle), "C");
    EXPECT_EQ(Text(screen->OnlineMissionItems[2]->lblTitle), "SS");
    for (std::size_t i = 3; i < OnlineMissionRows::MaxRows; ++i)
        EXPECT_FALSE(screen->OnlineMissionItems[i]->gameObject().activeSelf());
    // The starting bike is class C: that row is in colour, the others greyed.
    EXPECT_TRUE(screen->OnlineMissionItems[1]->ClassMatches());
    EXPECT_FALSE(screen->OnlineMissionItems[0]->ClassMatches());
    const glm::vec4 notEnough = GameColors::Me->NotEnoughGold;
    EXPECT_EQ(screen->OnlineMissionItems[2]->lblCost->color, notEnough);
    EXPECT_NE(screen->OnlineMissionItems[1]->lblCost->color, notEnough);

    // Another class's row says why; the bike's own row opens the search.
    screen->OnlineMissionItems[0]->btnSearch_Clicked();
    Run(0.2);
    EXPECT_NE(Toast().find('B'), std::string::npos) << Toast();
    EXPECT_NE(GUIManager::CurrentPopupValue(), POPUP::OnlineSearch);
    screen->OnlineMissionItems[1]->btnSearch_Clicked();
    Run(0.5);
    EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::OnlineSearch);
    auto* search = GUIManager::Popup<WidgetOnlineSearch>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->Row());
    EXPECT_EQ(search->Row()->Title, "C");
}

TEST_F(SocialTest, AWonOnlineRacePaysItsPrizeOnceAndALeftOneNothing) {
    Go(SECTION::Home);
    Go(SECTION::OnlineMission);
    GameClient& client = Client();
    client.gold = 500;
    const OnlineMissionRow row = OnlineMissionRows::Build().front();
    const int uid = OnlineRace::PickMission(row.Title);
    ASSERT_GE(uid, 0);
    EXPECT_EQ(CommonDB::Missions[static_cast<std::size_t>(uid)].Class, row.Title);
    ASSERT_TRUE(OnlineRace::Enter(row, uid));
    EXPECT_EQ(client.gold.Get(), 500 - row.Cost);
    // The race: its start, then the ending settles a first place.
    GameManager::GameMode = Game_MODE::MissionAction;
    Run(0.1);
    mission->MissionUID = uid;
    mission->FinalPlayerPos = 1;
    mission->ResultSettled = true;
    GameManager::GameMode = Game_MODE::MissionEnding;
    const int trophy = client.trophy.Get();
    Run(0.1);
    EXPECT_EQ(client.gold.Get(), 500 - row.Cost + row.PrizeGold);
    EXPECT_EQ(client.trophy.Get(), trophy + row.PrizeScore);
    Run(0.5);
    EXPECT_EQ(client.gold.Get(), 500 - row.Cost + row.PrizeGold) << "paid once";

    // A race left from the pause pays nothing, and a later campaign race of the same mission
    // is no online race.
    ASSERT_TRUE(OnlineRace::Enter(row, uid));
    const int paid = client.gold.Get();
    mission->ResultSettled = false;
    GameManager::GameMode = Game_MODE::MissionAction;
    Run(0.1);
    GameManager::GameMode = Game_MODE::MainBase;
    Run(0.1);
    EXPECT_FALSE(OnlineRace::Pending());
    mission->ResultSettled = true;
    GameManager::GameMode = Game_MODE::MissionEnding;
    Run(0.1);
    EXPECT_EQ(client.gold.Get(), paid);
    GameManager::GameMode = Game_MODE::MainBase;
}

TEST_F(SocialTest, TheSearchFindsARiderAndLoadsTheClassRace) {
    Go(SECTION::Home);
    Go(SECTION::OnlineMission);
    Client().gold = 500;
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, "0");
    Run(0.5);
    auto* search = GUIManager::Popup<WidgetOnlineSearch>();
    ASSERT_NE(search, nullptr);
    std::set<std::string> names;
    for (int i = 0; i < 20 && !search->Opponent; ++i) {
        search->Step(0.11f);
        names.insert(search->lblOppName->text);
    }
    EXPECT_GE(names.size(), 5u) << "the slot changes about ten times a second";
    // Closed before a rider is found: nothing is entered, however long the fade takes.
    GUIManager::GoBacK();
    Run(3.0);
    EXPECT_FALSE(search->Opponent);
    EXPECT_FALSE(OnlineRace::Pending());
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, "0");
    Run(0.5);
    search->Step(3.0f);
    ASSERT_TRUE(search->Opponent);
    EXPECT_GE(search->MissionUID, 0);
    EXPECT_EQ(Client().gold.Get(), 500) << "nothing is paid before the race loads";
    search->Step(2.0f);
    Run(0.2);
    EXPECT_EQ(Client().gold.Get(), 500 - OnlineMissionRows::Build().front().Cost);
    ASSERT_TRUE(OnlineRace::Pending());
    EXPECT_EQ(OnlineRace::Pending()->Mission, search->MissionUID);
}

TEST_F(SocialTest, TheStartPopupShowsTheFirstEventsAndChecksTheirTargets) {
    Go(SECTION::Home);
    engine::GameObject& holder = world->CreateObject("Events");
    auto& events = holder.AddComponent<EventManager>();
    auto event = [](const std::string& type, const std::string& title, const std::string& info, int posX) {
        GameEvent e;
        e.Show = e.Criteria = true;
        e.Type = type;
        e.Title = title;
        e.AdditionalInfo = info;
        e.ButtonText = "Go";
        e.ButtonPosX = posX;
        e.Image = EventTexture{2, 2, std::vector<unsigned char>(16, 200)};
        return e;
    };
    events.ActiveGameEvents = {event("Website", "Site", "javascript:alert(1)", 0),
                               event("GiftCode", "Gift", "", 0),
                               event("Cafe", "Store", "com.example.game", 100000)};
    for (int i = 0; i < 10; ++i)
        events.ActiveGameEvents.push_back(event("RateUs", "Rate " + std::to_string(i), "", 0));
    GUIManager::ShowPopupMessage(POPUP::StartPopup, "");
    Run(1.0);
    auto* popup = GUIManager::Popup<WidgetStartPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->EventButtons.empty());
    ASSERT_LT(popup->EventButtons.size(), events.ActiveGameEvents.size());
    // One title a button, the first events in order; the rest are left out.
    for (GUIEventButton* button : popup->EventButtons)
        EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_EQ(popup->EventButtons[0]->lblText->text, "Site");
    EXPECT_EQ(popup->Events().size(), popup->EventButtons.size());
    EXPECT_EQ(popup->CurrentEvent.Title, "Site");
    ASSERT_NE(popup->TexBackground->texture, nullptr) << "the event's picture";

    // A website in another scheme reaches no host.
    RecordingHost host;
    AndroidPlugin::MainActivity = &host;
    popup->btnOneButton_Clicked();
    EXPECT_TRUE(host.calls.empty());
    // Groups by type; a far position is kept inside the picture.
    popup->btnEvent_Clicked(1);
    EXPECT_TRUE(popup->ObjGiftCode->activeSelf());
    EXPECT_FALSE(popup->ObjOneButton->activeSelf());
    popup->btnEvent_Clicked(2);
    EXPECT_TRUE(popup->ObjOneButton->activeSelf());
    EXPECT_LT(std::abs(popup->transButtons->transform().localPosition().x), 400.0f);
    popup->btnOneButton_Clicked();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].method, "showApp");
    AndroidPlugin::MainActivity = nullptr;
    popup->btnEvent_Clicked(99); // no such title
    EXPECT_EQ(popup->CurrentEvent.Title, "Store");
}

TEST_F(SocialTest, InstalledAppAnswersReachTheirFreeGoldRows) {
    Go(SECTION::Home);
    GUIManager::ShowPopupMessage(POPUP::FreeGold, "");
    Run(1.0);
    GameClient& client = Client();
    ASSERT_EQ(client.install_brn.Get(), 0);
    // Three questions in a row: each answer names its package and reaches its row, whatever
    // question is pending.
    AndroidPlugin::Receive("onAppCheckedInstall", "com.ZorvanGames.Brannock|True");
    AndroidPlugin::Receive("onAppCheckedInstall", "com.ZorvanGames.Tarrow|False");
    AndroidPlugin::Receive("onAppCheckedInstall", "True"); // names no package: no row
    EXPECT_EQ(client.install_brn.Get(), 1);
    EXPECT_EQ(client.install_trw.Get(), 0);
    EXPECT_EQ(client.install_skv.Get(), 0);
    AndroidPlugin::Receive("MessageRecieved", "com.ZorvanGames.Skyvale#isAppAvailable#true");
    EXPECT_EQ(client.install_skv.Get(), 1);
}

// Home's way to the online races is added after Home is laid out (and, in Persian, mirrored):
// it sits beside the race button on the screen's middle side in both languages.
TEST_F(SocialTest, TheOnlineButtonSitsBesideRaceInBothLanguages) {
    for (const auto& [lang, rtl] : {std::pair{"en", false}, std::pair{"fa", true}}) {
        SCOPED_TRACE(lang);
        UseLanguage(lang);
        Go(SECTION::Home);
        const float race = Across("btnRace"), online = Across("btnOnlineMission");
        EXPECT_EQ(race < 0.5f, rtl);
        EXPECT_EQ(online < 0.5f, rtl) << "on the race button's side";
        EXPECT_EQ(online > race, rtl) << "towards the middle";
        EXPECT_GT(std::abs(online - race), 0.15f) << "beside it, not over it";
    }
}

} // namespace
