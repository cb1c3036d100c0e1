/*
 * Runs the game's start from splash screen to garage through the FlowTest fixture and checks what
 * each start leaves behind: the profile, the queued server packets, the analytics tags and the
 * calls to the host. A test may edit the fixture's database text or the stored files first, then
 * calls Start and RunToHome; Stop followed by a second Start plays a later launch on the same
 * stored data. Server answers are played by calling the callback of a queued packet by hand. The
 * last test needs no fixture and checks only the render height.
 */
#include "FlowFixture.h"
#include "game/profile/LevelUpGoldOwed.h"

#include "game/analytics/ZorvanAnalytics.h"
#include "game/flow/Loading.h"
#include "game/flow/MainBaseManager.h"
#include "game/mission/MissionManager.h"

#include <fstream>

namespace {

// Replaces the first occurrence of `from` in `text`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // A missing text fails the test but still returns the document unchanged, so the cause is
    // reported here and not only as a puzzling result later on.
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Changes the version numbers of the document's Game Info row.
std::string WithVersions(const std::string& doc, int minVersion, int recommended) {
    // Only the first two of the three numbers change: the minimum and the recommended build. The
    // match needs the row as the fixture wrote it, so apply this to an unedited document.
    return Replace(doc, "com.motocircuit.game,100,100,100",
                   "com.motocircuit.game," + std::to_string(minVersion) + "," + std::to_string(recommended) +
                       ",100");
}

} // namespace

TEST_F(FlowTest, FirstStartReachesHomeOfflineWithANewClientRequest) {
    Start();
    ASSERT_TRUE(RunToHome());

    // The splash stays at least two seconds even though the garage loads sooner.
    EXPECT_GT(Now(), 2.0);
    EXPECT_TRUE(GameManager::AllDataGatheredFromServer);
    EXPECT_FALSE(GameManager::IsOnSplashScreen);
    ASSERT_TRUE(GameManager::Client);
    EXPECT_EQ(GameManager::Client->bike_id, 0);
    EXPECT_TRUE(GameManager::Client->bikes_data[0].IsOwned());
    // The bar jumped to 20 % at the finalisation and filled with the garage load.
    EXPECT_GE(GUIManager::Me->SplashProgress, 0.2f);

    // First run: the device copy of the database was written, the new-client request queued,
    // and no full update.
    EXPECT_TRUE(std::filesystem::exists(CommonDB::LocalPath()));
    // The url must be exactly "client" here; the full update goes to "client_id/" plus the id and
    // is counted separately.
    EXPECT_EQ(CountExact("PUT", "client"), 1);
    EXPECT_EQ(PacketManager::PacketQueue.front().Url, "client");
    EXPECT_EQ(CountPackets("PUT", "client_id/"), 0);
    // The first arrival in the garage asks for deferred changes and events, once.
    EXPECT_EQ(CountPackets("GET", "later/"), 1);
    EXPECT_EQ(CountPackets("GET", "files/Events.info"), 1);

    // The profile was finalised: per-bike tables from the database, analytics tags counted.
    EXPECT_NE(GameManager::Me->IGDB.Bikes[12].Upgrades[5].MaxSpeed, BikeUpgrade{}.MaxSpeed);
    // Counts starts: 1 after the first launch, 2 after the second, as the next test checks.
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), 1);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("version", 0), 100);
    EXPECT_EQ(GameManager::LoadingStepNo, 1);
    EXPECT_EQ(MainBaseManager::Me->MyBikeUID, 0);
    EXPECT_TRUE(engine::Prefs::HasKey("ClientData"));
}

// The id received in the first run decides what the second run sends: with an id stored, the start
// queues a full update to that id in place of a new-client request.
TEST_F(FlowTest, SecondStartSendsAFullUpdateAndKeepsTheProfile) {
    Start();
    ASSERT_TRUE(RunToHome());
    // The server answers the new-client request.
    PacketManager::PacketQueue.front().Callback(
        std::string(R"({"client_id":"abc123","client_un":"7boijsz-99","client_no":"1"})"));
    EXPECT_EQ(GameClient::MainId(), "abc123");
    GameManager::Client->gold = 777;
    // Saved before Stop, so that the second start has to read 777 from storage.
    GameManager::Client->SaveToPrefs();
    Stop();

    Start();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(GameManager::Client->gold, 777);
    EXPECT_EQ(CountExact("PUT", "client"), 0);
    ASSERT_EQ(CountPackets("PUT", "client_id/abc123"), 1);
    // The full update is the first packet in the queue and carries the profile as JSON.
    const Packet& update = PacketManager::PacketQueue.front();
    ASSERT_TRUE(update.JsonDic.has_value());
    EXPECT_EQ((*update.JsonDic)["gold"], 777);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), 2);
}

TEST_F(FlowTest, AnUnparsableNewClientAnswerChangesNothing) {
    Start();
    ASSERT_TRUE(RunToHome());
    engine::ScopedLogCapture log;
    PacketManager::PacketQueue.front().Callback(std::string("not json"));
    // nullopt is an answer without any text; like unparsable text, it must leave the id at "-" and
    // the number at -1.
    PacketManager::PacketQueue.front().Callback(std::nullopt);
    EXPECT_EQ(GameClient::MainId(), "-");
    EXPECT_EQ(GameClient::MainNo(), -1);
}

TEST_F(FlowTest, VersionGate) {
    struct Case {
        int minVersion, recommended;
        bool starts, forced, optional;
    };
    // Start() runs build 100 here, so a minimum of 101 blocks the start, while a recommended 101
    // only adds a message.
    const Case cases[] = {
        {101, 101, false, true, false}, // too old: forced upgrade, no profile
        {100, 100, true, false, false}, // equal to both: no message
        {100, 101, true, false, true},  // below the recommended build: optional upgrade
    };
    // Each pass edits the untouched text; editing the previous result would no longer find
    // "100,100,100".
    const std::string original = database;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minVersion * 1000 + c.recommended);
        // The host's record grows over the passes, so without clearing it a later case would count
        // the dialogs of an earlier one.
        host.calls.clear();
        // A fresh install: no device copy of an earlier document.
        std::filesystem::remove(CommonDB::LocalPath());
        database = WithVersions(original, c.minVersion, c.recommended);
        Start();
        const bool home = RunToHome(4.0);
        EXPECT_EQ(home, c.starts);
        EXPECT_EQ(GameManager::Client != nullptr, c.starts);
        EXPECT_EQ(host.CountOf("showUpgradeMessage"), c.forced ? 1u : 0u);
        EXPECT_EQ(host.CountOf("showOptionalUpgradeMessage"), c.optional ? 1u : 0u);
        if (!c.starts) {
            // A forced upgrade leaves the player on the splash screen, with no profile created.
            EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SplashScreen);
        }
    }
}

TEST_F(FlowTest, ADatabaseSwitchesOnlyUnreleasedBuildsIntoDebugLogging) {
    struct Case {
        int version;
        const char* switches; // DebugNewerBuilds,DebugAllBuilds
        DebugMODE level;
    };
    // Build 101 logs when either switch is True, build 100 with neither: the release build stays
    // quiet even when every build is asked for.
    const Case cases[] = {
        {100, "False,True", DebugMODE::NoDebug}, // the store's build, every build asked for
        {100, "True,False", DebugMODE::NoDebug},
        {101, "True,False", DebugMODE::DefaultDebug}, // newer than the release: a tester's build
        {101, "False,True", DebugMODE::DefaultDebug},
        {101, "False,False", DebugMODE::NoDebug},
    };
    const std::string original = database;
    const std::string row = "Moto Circuit,com.motocircuit.game,100,100,100,True,False";
    // The replacement below uses the position of this row, so the test stops here if the fixture's
    // row has changed.
    ASSERT_NE(original.find(row), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.switches);
        // An earlier pass leaves its database on the device, which would hide the switches of this
        // one.
        std::filesystem::remove(CommonDB::LocalPath());
        database = original;
        database.replace(database.find(row), row.size(),
                         std::string("Moto Circuit,com.motocircuit.game,100,100,100,") + c.switches);
        Start(c.version);
        ASSERT_TRUE(RunToHome(4.0));
        EXPECT_EQ(GameManager::Me->DebugMode, c.level);
    }
}

TEST_F(FlowTest, TheHostsDialogsGetTheStoreAndTheDictionarysCaptions) {
    Start();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(AndroidPlugin::StoreName(), EnumStoreName(GameDic::Store.EnumStore));
    EXPECT_EQ(AndroidPlugin::BundleID(), CommonDB::BundleID);
    // Guards the line above, which would also hold if both sides were empty.
    EXPECT_FALSE(AndroidPlugin::BundleID().empty());
    for (const char* key : {"sys_ok", "sys_upgrade", "sys_continue"}) {
        // Differing from the key shows that a caption was found; the next line shows that it is
        // the dictionary's own.
        EXPECT_NE(AndroidPlugin::Text(key), key);
        EXPECT_EQ(AndroidPlugin::Text(key), GameDic::tr(*DicFromName(key)));
    }
    EXPECT_EQ(AndroidPlugin::TelegramChannelID(), CommonDB::TelegramChannelID);
    // Without a dictionary the caption is still a word, never the key.
    GameDic::Lang = nullptr;
    EXPECT_EQ(AndroidPlugin::Text("sys_ok"), "OK");
}

TEST_F(FlowTest, DatabaseFallsBackFromTheDeviceCopyToTheBuiltInOne) {
    // A device copy that does not decipher: the built-in copy is used and the game starts.
    { std::ofstream(m_dir / "commondb.dat") << "garbage that is not a cipher text"; }
    engine::ScopedLogCapture log;
    Start();
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.Contains("Unable To load Failsafe Database:"));
    // The mission count shows that a complete database was loaded after the failed device copy,
    // not just that the start went on.
    EXPECT_GT(CommonDB::Missions.size(), 40u);
}

TEST_F(FlowTest, NoLoadableDatabaseShowsTheExitMessage) {
    { std::ofstream(m_dir / "commondb.dat") << "garbage"; }
    // With the device copy unreadable too, no source is left to load from.
    database = "#Game Info\nbroken";
    engine::ScopedLogCapture log;
    Start();
    EXPECT_FALSE(RunToHome(3.0));
    ASSERT_TRUE(ServerManager::Me);
    EXPECT_TRUE(ServerManager::Me->FatalDatabaseError);
    // Shown once, although the game keeps running for the rest of the wait.
    EXPECT_EQ(host.CountOf("showExitMessage"), 1u);
    EXPECT_FALSE(GameManager::Client);
}

TEST_F(FlowTest, AMissingBikeTableKeepsTheBuiltInValuesAndTheGameGoesOn) {
    // Titles must match the whole line, so the longer name makes the section of bike 12 missing
    // while its text stays in the document.
    database = Replace(database, "#YamahaR1\n", "#YamahaR1-renamed\n");
    engine::ScopedLogCapture log;
    Start(100, 1);
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.Contains("YamahaR1"));
    // Bike 12 keeps the value of a default BikeUpgrade, while bike 11, checked next, still gets
    // its table: the loss stays with one bike.
    EXPECT_EQ(GameManager::Me->IGDB.Bikes[12].Upgrades[3].MaxSpeed, BikeUpgrade{}.MaxSpeed);
    EXPECT_NE(GameManager::Me->IGDB.Bikes[11].Upgrades[3].MaxSpeed, BikeUpgrade{}.MaxSpeed);
}

// The first run earns the id "srv42"; the stored profile is then spoiled while the id stays, so
// the second start knows whom to ask for.
TEST_F(FlowTest, AnUnreadableStoredProfileIsFetchedFromTheServerBeforeAnyUpdate) {
    Start();
    ASSERT_TRUE(RunToHome());
    PacketManager::PacketQueue.front().Callback(
        std::string(R"({"client_id":"srv42","client_un":"x-1","client_no":"5"})"));
    Stop();
    // Written after Stop, so that the running game cannot save a good profile over it.
    engine::Prefs::SetString("ClientData", "this is not a cipher text");
    engine::Prefs::Flush();

    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_TRUE(GameManager::Client->StoredProfileUnreadable);
    EXPECT_EQ(CountPackets("PUT", "client_id/"), 0) << "no full update may replace the server's copy";
    ASSERT_EQ(CountPackets("GET", "client_id/srv42"), 1);
    // The unreadable text is kept under a second key, so saving the fetched profile does not lose
    // it.
    EXPECT_EQ(engine::Prefs::GetString("ClientData-Unreadable"), "this is not a cipher text");

    // The server's copy arrives: it becomes the profile, is saved, and the full update follows.
    const Packet load = PacketManager::PacketQueue.front();
    // The packet was copied out of the queue first, because this callback puts the full update
    // into the same queue.
    load.Callback(std::string(R"({"_id":"srv42","gold":1234,"name":"Sara"})"));
    EXPECT_FALSE(GameManager::Client->StoredProfileUnreadable);
    EXPECT_EQ(GameManager::Client->gold, 1234);
    EXPECT_EQ(GameManager::Client->name, "Sara");
    EXPECT_EQ(CountPackets("PUT", "client_id/srv42"), 1);
}

TEST_F(FlowTest, ReturningFromARaceDoesNotRepeatTheFirstArrivalRequests) {
    Start();
    ASSERT_TRUE(RunToHome());
    // A scene with a single object is enough for the mission to start; its name is the one for
    // SceneNo 1.
    world->scenes().RegisterScene("Level 1",
                                  [](engine::SceneLoadContext& ctx) { ctx.CreateObject("Track"); });
    int uid = -1;
    // Only the scene for SceneNo 1 is registered, so the test takes the first mission that uses
    // it, wherever it stands in the table.
    for (std::size_t i = 0; i < CommonDB::Missions.size(); ++i)
        if (CommonDB::Missions[i].SceneNo == 1) {
            uid = static_cast<int>(i);
            break;
        }
    ASSERT_GE(uid, 0);
    // The section changes to the loading screen before the load begins, on the way out and on the
    // way back.
    GUIManager::Me->GoToSection(SECTION::LoadMission, "Campagin;0");
    GameManager::Me->LoadMission(MissionManager::Mission_KIND::Campagin, uid);
    ASSERT_TRUE(runner->RunUntil([] { return MissionManager::Me && MissionManager::Me->Started(); }, 120));
    EXPECT_EQ(MissionManager::Me->MissionUID, uid);
    EXPECT_TRUE(GameManager::Me->MissionTimeParent->activeSelf());
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("mission_started_" + std::to_string(uid), 0), 1);

    GUIManager::Me->GoToSection(SECTION::LoadMission, "MainBase");
    GameManager::Me->LoadMainBase();
    ASSERT_TRUE(RunToHome());
    EXPECT_FALSE(GameManager::Me->MissionTimeParent->activeSelf());
    // Still the single request of the first arrival; a second visit to the garage adds none.
    EXPECT_EQ(CountPackets("GET", "later/"), 1);
    EXPECT_EQ(CountPackets("GET", "files/Events.info"), 1);
}

TEST_F(FlowTest, LevelUpDialogModelsAndGraphics) {
    Start();
    ASSERT_TRUE(RunToHome());
    // Gives a dialog time to open by itself before its absence is checked.
    runner->RunSeconds(1.0);
    EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::None) << "no level-up gold, no dialog";
    // The dialog depends on gold being owed, so the amount is added before the dialog is asked
    // for.
    LevelUpGoldOwed::Add(20);
    GameManager::Me->ShowLevelUpDialog();
    EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::LevelUp);

    // Both lists are looked up by index: a mission by its SceneNo, a bike by its number. With two
    // entries each, index 1 is available and index 2 is not.
    MissionManager::Me->TexMaps = {"none", "Level 1"};
    MissionManager::Me->SampleBikeObjects = {"bike0", "bike1"};
    int sceneOne = -1, sceneTwo = -1;
    for (std::size_t i = 0; i < CommonDB::Missions.size(); ++i) {
        if (CommonDB::Missions[i].SceneNo == 1 && sceneOne < 0)
            sceneOne = static_cast<int>(i);
        if (CommonDB::Missions[i].SceneNo == 2 && sceneTwo < 0)
            sceneTwo = static_cast<int>(i);
    }
    EXPECT_TRUE(GameManager::Me->IsModelAvailable(CHECK4::Missions, sceneOne));
    EXPECT_FALSE(GameManager::Me->IsModelAvailable(CHECK4::Missions, sceneTwo));
    EXPECT_TRUE(GameManager::Me->IsModelAvailable(CHECK4::Bikes, 1));
    EXPECT_FALSE(GameManager::Me->IsModelAvailable(CHECK4::Bikes, 2));

    for (int level : {0, 1, 2, 3}) {
        // RefreshGraphicsQuality reads the stored level, so it has to be set first; dust shows at
        // levels 2 and 3.
        engine::Prefs::SetInt("Graphics", level);
        GameManager::Me->RefreshGraphicsQuality();
        EXPECT_EQ(MainBaseManager::Me->Dusts->activeSelf(), level > 1) << level;
    }
}

TEST(Loading, RenderHeightFollowsTheGraphicsLevel) {
    struct Case {
        int graphics, screen, height;
    };
    // Level 0 caps the height at 480, levels 1 and 2 at 720, and from 3 on the screen's own height
    // is used. A smaller screen is never scaled up: level 2 on 600 gives 600.
    const Case cases[] = {{0, 1440, 480}, {0, 400, 400},   {1, 1440, 720}, {2, 1080, 720},
                          {2, 600, 600},  {3, 1440, 1440}, {7, 1080, 1080}};
    for (const Case& c : cases)
        EXPECT_EQ(Loading::RenderHeight(c.graphics, c.screen), c.height) << c.graphics << " " << c.screen;
}
