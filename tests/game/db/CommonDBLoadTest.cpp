/*
 * Drives CommonDB::LoadInfo with a text of sections, each a # title, a heading line and
 * comma-separated rows, and checks the static tables and constants it fills. The load reads Game
 * Info first, compares the build with MinVersion, and then takes the other sections in turn,
 * replacing a table once all its rows have parsed. A bad section stops it with an exact message,
 * while a build that is too old only returns false. Tests alter single sections with WithRows,
 * WithBody or Without and steer the load through the fixture's build. What one load stored stays
 * until the next load or ResetToBuiltIns.
 */
#include "DbTestSupport.h"

#include <gmock/gmock.h>

namespace {

using dbtest::FixtureDocument;
using dbtest::Without;
using dbtest::WithRows;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LoadInfoTest : public dbtest::DbTest {};

TEST_F(LoadInfoTest, FixtureFillsEveryTableAndConstant) {
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    // The raw text is kept because the per-bike sections are parsed from it later, on lookup.
    EXPECT_EQ(CommonDB::DatabaseInfo, FixtureDocument());
    EXPECT_TRUE(CommonDB::LoadNotes.empty());
    // Both counters stay at 0: this build is neither too old nor asked to turn debugging on.
    EXPECT_EQ(forceUpgrades, 0);
    EXPECT_EQ(debugSwitches, 0);

    EXPECT_EQ(CommonDB::GameName, "Fixture Racer");
    EXPECT_EQ(CommonDB::BundleID, "org.example.fixture");
    EXPECT_EQ(CommonDB::MinVersion, 90);
    EXPECT_EQ(CommonDB::RecomandedVersion, 95);
    EXPECT_EQ(CommonDB::ReleaseVersion, 100);

    EXPECT_EQ(CommonDB::TelegramChannelID, "fx_channel");
    EXPECT_EQ(CommonDB::InstagramID, "fx.insta");
    EXPECT_EQ(CommonDB::TelegramSupportID, "fx_support");
    EXPECT_EQ(CommonDB::GiftCode, "GIFT42");
    EXPECT_EQ(CommonDB::GiftGold, 25);
    EXPECT_EQ(CommonDB::GiftChannel, "Instagram");
    EXPECT_EQ(CommonDB::MaxInviteCount, 7);
    EXPECT_EQ(CommonDB::InviteRedeemGold, 15);

    EXPECT_FLOAT_EQ(CommonDB::FillPercentPrice, 0.25f);
    EXPECT_EQ(CommonDB::MoneyPerGold, 100);
    EXPECT_EQ(CommonDB::AdRewardTime, 3600);
    EXPECT_FLOAT_EQ(CommonDB::MoneyToXPMultiplyer, 0.5f);
    EXPECT_FLOAT_EQ(CommonDB::TimeToGoldMultiplyer, 1.5f);
    EXPECT_FLOAT_EQ(CommonDB::TimeToGoldBase, 2.5f);
    EXPECT_FLOAT_EQ(CommonDB::TimeToGoldPow, 0.75f);
    EXPECT_EQ(CommonDB::VidGoldTime, 600);
    // The stored base amount is read here; VidGoldAmount() would multiply it by the level's
    // factor.
    EXPECT_EQ(CommonDB::_VidGoldAmount, 7);
    EXPECT_EQ(CommonDB::VidOilTime, 1200);
    EXPECT_EQ(CommonDB::_VidOilAmount, 300);
    EXPECT_EQ(CommonDB::MultiplayerOn, 1);
    EXPECT_EQ(CommonDB::MinMultiplayerLevel, 8);
    EXPECT_EQ(CommonDB::MultiplayerTime, 240);
    EXPECT_EQ(CommonDB::UnlockGoldPerLevel, 12);
    EXPECT_FLOAT_EQ(CommonDB::GreenLightSpeed, 450.5f);
    EXPECT_FLOAT_EQ(CommonDB::YellowLightSpeed, 210);
    EXPECT_FLOAT_EQ(CommonDB::OrangeLightSpeed, 140);
    EXPECT_FLOAT_EQ(CommonDB::RedLightSpeed, 90);
    EXPECT_EQ(CommonDB::ChangeEveryLvl, 5);
    // 40 differs from the built-in 50, so it can only come from the document. ChangeEveryLvl is 5
    // in both and would not show that by itself.
    EXPECT_EQ(CommonDB::MaxLevel, 40);

    // For the tables, a later entry is checked rather than the first, which also shows that the
    // rows keep their order.
    ASSERT_EQ(CommonDB::Experiments.size(), 2u);
    EXPECT_EQ(CommonDB::Experiments[1].Name, "exp_b");
    // Experiment values stay text: "False" is not turned into a boolean.
    EXPECT_EQ(CommonDB::Experiments[1].Get(CommonDB::ExperimentData::VALUES::Enabled), "False");
    EXPECT_EQ(CommonDB::Experiments[1].Get(CommonDB::ExperimentData::VALUES::Value3), "z");
    EXPECT_EQ(CommonDB::PushServiceId, "push-fixture-01");

    // Build 100 is not above ReleaseVersion 100: the released ad set-up.
    EXPECT_THAT(CommonDB::ADSystems, ElementsAre(ADSystem::Mediation, ADSystem::AdMob));
    EXPECT_FALSE(CommonDB::ExclusiveAd);
    EXPECT_FLOAT_EQ(CommonDB::ADSystemDelay, 4.5f);
    // The interstitial system is a single setting with its own column, separate from the ordered
    // list of systems above.
    EXPECT_EQ(CommonDB::IntADSystem, ADSystem::Mediation);
    EXPECT_EQ(CommonDB::IntADMissionCount, 3);
    EXPECT_EQ(CommonDB::InitGoldPerLevel, 10);

    ASSERT_EQ(CommonDB::AdSystemKeys.size(), 2u);
    // The texts differ from column to column, so two swapped columns would be noticed.
    EXPECT_EQ(CommonDB::AdSystemKeys[1].AdSystem, ADSystem::AdMob);
    EXPECT_EQ(CommonDB::AdSystemKeys[1].Key, "admob-key");
    EXPECT_EQ(CommonDB::AdSystemKeys[1].RewardVideo, "admob-rv");
    EXPECT_EQ(CommonDB::AdSystemKeys[1].Skippable, "admob-sk");
    EXPECT_EQ(CommonDB::AdSystemKeys[1].Banner, "admob-bn");
    EXPECT_EQ(CommonDB::AdSystemKeys[1].Interstitial, "admob-in");

    // The default user's row is kept as one string with its commas; the load does not split it
    // into fields.
    EXPECT_EQ(CommonDB::DefaultUserRow, "Fixture Rider,0,1000,20,0");
    EXPECT_THAT(CommonDB::TipOfTheDays, ElementsAre("Brake early, turn in, open the throttle.",
                                                    "Tips may hold commas, like this one, and stay whole."));

    ASSERT_EQ(CommonDB::ExGold2MoneyItems.size(), 2u);
    EXPECT_EQ(CommonDB::ExGold2MoneyItems[1].Title, "Big Drum");
    EXPECT_EQ(CommonDB::ExGold2MoneyItems[1].Description, "Lots of oil");
    EXPECT_EQ(CommonDB::ExGold2MoneyItems[1].GoldAmount, 50);
    EXPECT_EQ(CommonDB::ExGold2MoneyItems[1].MoneyAmount, 6000);
    EXPECT_EQ(CommonDB::ExGold2MoneyItems[1].InitMoneyAmount, 5000);

    ASSERT_EQ(CommonDB::Leagues.size(), 2u);
    EXPECT_EQ(CommonDB::Leagues[1].Name, "Pro");
    EXPECT_EQ(CommonDB::Leagues[1].Category, 2);
    EXPECT_EQ(CommonDB::Leagues[1].MinTrophy, 500);
    EXPECT_EQ(CommonDB::Leagues[1].PrizeMoney, 2500);

    ASSERT_EQ(CommonDB::Missions.size(), 3u);
    // This row is marked as not shown and is still in the table, so the load leaves hiding to
    // whoever reads Show.
    const CommonDB::MissionData& m = CommonDB::Missions[2];
    EXPECT_EQ(m.UID, 2);
    EXPECT_EQ(m.No, 0);
    EXPECT_EQ(m.SceneNo, 3);
    EXPECT_FALSE(m.Show);
    EXPECT_EQ(m.Name, "Third Road");
    EXPECT_FLOAT_EQ(m.Length, 3.25f);
    EXPECT_FLOAT_EQ(m.Width, 11);
    EXPECT_EQ(m.CR, 7);
    EXPECT_EQ(m.CL, 6);
    EXPECT_EQ(m.Class, "B");
    EXPECT_EQ(m.ReqUID, 1);
    EXPECT_EQ(m.Level, "Pro");
    EXPECT_FLOAT_EQ(m.Difficulty, 0.9f);
    EXPECT_EQ(m.Kind, "Sprint");
    EXPECT_EQ(m.LapCount, 4);
    EXPECT_EQ(m.Prize, 2000);
    EXPECT_EQ(m.PrizeAgain, 500);
    EXPECT_EQ(m.Score, 50);
    EXPECT_EQ(m.BotLevel, 2);
    EXPECT_EQ(m.BotUID, 2);
    EXPECT_EQ(m.BotCnt, 4);
    // The bot names come from separate columns at the end of the row and are gathered into one
    // list.
    EXPECT_THAT(m.BotNames, ElementsAre("Ivy", "Jon", "Kim", "Lou"));
    // UIDs equal row positions and start at 0, so -1 cannot point to a mission.
    EXPECT_EQ(CommonDB::Missions[0].ReqUID, -1);

    ASSERT_EQ(CommonDB::Bikes.size(), 3u);
    const CommonDB::BikeData& b = CommonDB::Bikes[2];
    EXPECT_EQ(b.UID, 2);
    EXPECT_EQ(b.No, 2);
    EXPECT_EQ(b.SprNo, 2);
    EXPECT_FALSE(b.Show);
    // The bike's release version is above the running build 100, yet the bike is loaded: the load
    // does not filter by version or by Show.
    EXPECT_EQ(b.ReleaseVer, 120);
    EXPECT_EQ(b.Class, "B");
    EXPECT_EQ(b.UnlockLevel, 6);
    EXPECT_EQ(b.Name, "Gold Bike");
    EXPECT_EQ(b.Description, "Paid in gold");
    EXPECT_TRUE(b.BuyWithGold);
    EXPECT_EQ(b.BuyPrice, 400);
    EXPECT_FLOAT_EQ(b.TyrePerKM, 0.015f);
    EXPECT_FLOAT_EQ(b.EnginePerKM, 0.01f);
    // Prices 100 … 500: level 3 costs 300 for every kind of upgrade, level 0 nothing.
    for (const auto* prices : {&CommonDB::Bikes[0].SpeedPrice, &CommonDB::Bikes[0].TorquePrice,
                               &CommonDB::Bikes[0].ControlPrice, &CommonDB::Bikes[0].BrakePrice})
        EXPECT_THAT(*prices, ElementsAre(0, 100, 200, 300, 400, 500));

    ASSERT_EQ(CommonDB::DailyRewards.size(), 2u);
    EXPECT_EQ(CommonDB::DailyRewards[1].RewardDescription, "Gold for you");
    EXPECT_EQ(CommonDB::DailyRewards[1].RewardKind, 1);
    EXPECT_EQ(CommonDB::DailyRewards[1].Prize, 5);
    ASSERT_EQ(CommonDB::WOFSections.size(), 3u);
    EXPECT_EQ(CommonDB::WOFSections[1].Kind, 2);
    EXPECT_EQ(CommonDB::WOFSections[1].Amount, 500);
    ASSERT_EQ(CommonDB::OnlineMissions.size(), 2u);
    EXPECT_EQ(CommonDB::OnlineMissions[1].UID, 1);
    EXPECT_EQ(CommonDB::OnlineMissions[1].Class, "B");
    EXPECT_EQ(CommonDB::OnlineMissions[1].Cost, 20);
    EXPECT_EQ(CommonDB::OnlineMissions[1].PrizeGold, 36);
    EXPECT_EQ(CommonDB::OnlineMissions[1].PrizeScore, 100);
}

TEST_F(LoadInfoTest, BuiltInValuesBeforeAnyLoad) {
    // These are the values the formulas work with until a document is loaded, so changing one also
    // changes the results pinned in the formula tests.
    EXPECT_EQ(CommonDB::ChangeEveryLvl, 5);
    EXPECT_EQ(CommonDB::MaxLevel, 50);
    EXPECT_EQ(CommonDB::InitGoldPerLevel, 10);
    EXPECT_FLOAT_EQ(CommonDB::ChangeGoldPerLvl, 1);
    EXPECT_FLOAT_EQ(CommonDB::InitADMltplyrPerLevel, 1);
    EXPECT_FLOAT_EQ(CommonDB::ChangeADMltplyrPerLevel, 1);
    // Until a load sets the amount, a video is worth no gold at any level.
    EXPECT_EQ(CommonDB::_VidGoldAmount, 0);
    // The list of ad systems starts empty and is filled by the ad section alone.
    EXPECT_TRUE(CommonDB::ADSystems.empty());
    EXPECT_FALSE(CommonDB::ExclusiveAd);
    EXPECT_FLOAT_EQ(CommonDB::GreenLightSpeed, 500);
    EXPECT_FLOAT_EQ(CommonDB::YellowLightSpeed, 200);
    EXPECT_FLOAT_EQ(CommonDB::OrangeLightSpeed, 150);
    EXPECT_FLOAT_EQ(CommonDB::RedLightSpeed, 100);
    EXPECT_FLOAT_EQ(CommonDB::MaxSpeedOfAll, 350);
    EXPECT_FLOAT_EQ(CommonDB::MaxTorqueOfAll, 80);
    EXPECT_FLOAT_EQ(CommonDB::MaxControlOfAll, 50);
    EXPECT_FLOAT_EQ(CommonDB::MaxBrakeOfAll, 50);
    using namespace std::chrono;
    // Midnight UTC at the start of 2016, compared with a precision of one second.
    EXPECT_EQ(CommonDB::BeginingOfTime, sys_seconds{sys_days{year{2016} / January / 1}});
}

TEST_F(LoadInfoTest, LocalPathsAreInThePersistentDataFolder) {
    EXPECT_THAT(CommonDB::LocalPath(), ::testing::EndsWith("/commondb.dat"));
    // The path is a pattern: {0} is still in the result, to be filled in by the caller.
    EXPECT_THAT(CommonDB::LocalDicPath(), ::testing::EndsWith("/Dic{0}.txt"));
}

TEST_F(LoadInfoTest, VersionGate) {
    // The limit is inclusive: 89 is refused and 90 loads. A negative build is treated like any
    // other old one.
    struct Case {
        int build;
        bool loads;
    };
    // MinVersion 90.
    for (const Case c : {Case{89, false}, Case{90, true}, Case{-5, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.build);
        // The tables are static, so without this the missions loaded for build 90 would still be
        // there when build -5 expects none.
        CommonDB::ResetToBuiltIns();
        forceUpgrades = 0;
        build = c.build;
        // Being too old is an ordinary false result with one upgrade request, not an error.
        EXPECT_EQ(CommonDB::LoadInfo(FixtureDocument()), c.loads);
        EXPECT_EQ(forceUpgrades, c.loads ? 0 : 1);
        EXPECT_EQ(CommonDB::MinVersion, 90); // Game Info is always read
        // Nothing after Game Info when too old.
        EXPECT_EQ(CommonDB::GiftCode.empty(), !c.loads);
        EXPECT_EQ(CommonDB::Missions.size(), c.loads ? 3u : 0u);
    }
}

TEST_F(LoadInfoTest, TooOldKeepsThePreviousTables) {
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    // Below the MinVersion of 60 in the next document, so that load stops after Game Info.
    build = 50;
    const std::string newer = WithRows(FixtureDocument(), "Game Info", {"Newer,id,60,60,60,False,False"});
    // Leagues is emptied in the new document. Finding two leagues afterwards proves that the
    // section was not read, rather than read and unchanged.
    EXPECT_FALSE(CommonDB::LoadInfo(WithRows(newer, "Leagues", {})));
    // Game Info is stored before the version is checked, so its new name stays although the load
    // was refused.
    EXPECT_EQ(CommonDB::GameName, "Newer");
    EXPECT_EQ(CommonDB::Leagues.size(), 2u);
}

TEST_F(LoadInfoTest, AdConfigFollowsTheReleaseVersion) {
    // ReleaseVersion 100: a newer build reads the pre-release section.
    build = 100;
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    EXPECT_THAT(CommonDB::ADSystems, ElementsAre(ADSystem::Mediation, ADSystem::AdMob));
    // One above ReleaseVersion is enough to switch sections, as the comparison is strict. The
    // fixture gives the two sections different values, so the checks below show which one was
    // read.
    build = 101;
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    EXPECT_THAT(CommonDB::ADSystems, ElementsAre(ADSystem::HouseAds));
    EXPECT_TRUE(CommonDB::ExclusiveAd);
    EXPECT_FLOAT_EQ(CommonDB::ADSystemDelay, 2);
    EXPECT_EQ(CommonDB::IntADSystem, ADSystem::HouseAds);
    EXPECT_EQ(CommonDB::IntADMissionCount, 1);
    EXPECT_EQ(CommonDB::InitGoldPerLevel, 20);
    EXPECT_FLOAT_EQ(CommonDB::ChangeGoldPerLvl, 2);
    EXPECT_FLOAT_EQ(CommonDB::InitADMltplyrPerLevel, 1.5f);
    EXPECT_FLOAT_EQ(CommonDB::ChangeADMltplyrPerLevel, 0.5f);

    // Only the section the build needs must exist.
    build = 100;
    // The section this build does not use may be absent without an error or a fallback to it.
    EXPECT_TRUE(CommonDB::LoadInfo(Without(FixtureDocument(), "AD Config B4 Release")));
    EXPECT_EQ(LoadError(Without(FixtureDocument(), "AD Config")), "Section: AD Config Not Founded!");
    build = 101;
    EXPECT_TRUE(CommonDB::LoadInfo(Without(FixtureDocument(), "AD Config")));
    // The other way round as well: a pre-release build does not fall back to the released section.
    EXPECT_EQ(LoadError(Without(FixtureDocument(), "AD Config B4 Release")),
              "Section: AD Config B4 Release Not Founded!");
}

TEST_F(LoadInfoTest, DebugSwitches) {
    // The first flag counts only above ReleaseVersion, so "True" does nothing at build 100 but
    // works at 101; the second counts at any build. Both together still switch once, and letter
    // case does not matter.
    struct Case {
        const char* newerBuilds;
        const char* allBuilds;
        int build;
        int switched;
    };
    // ReleaseVersion 100.
    for (const Case c :
         {Case{"False", "False", 101, 0}, Case{"True", "False", 100, 0}, Case{"true", "false", 101, 1},
          Case{"False", "TRUE", 100, 1}, Case{"False", "True", 95, 1}, Case{"True", "True", 101, 1}}) {
        SCOPED_TRACE(std::string(c.newerBuilds) + "/" + c.allBuilds + " build " + std::to_string(c.build));
        // The counter adds up over loads, so it starts again for each row of the table.
        debugSwitches = 0;
        build = c.build;
        // The two flags are the last columns of the row, numbers 5 and 6 counted from 0.
        const std::string row = std::string("G,id,90,95,100,") + c.newerBuilds + "," + c.allBuilds;
        EXPECT_TRUE(CommonDB::LoadInfo(WithRows(FixtureDocument(), "Game Info", {row})));
        EXPECT_EQ(debugSwitches, c.switched);
    }
    // Both flags must be booleans even when the first decides.
    EXPECT_THAT(LoadError(WithRows(FixtureDocument(), "Game Info", {"G,id,90,95,100,maybe,True"})),
                HasSubstr("Game Info row 0 column 5 (DebugNewerBuilds): 'maybe' is not True or False"));
}

TEST_F(LoadInfoTest, ExtraColumnsAreUsedAndNoted) {
    // A document may have gained columns since this build was made. The known columns are used as
    // usual, and the note tells that there was more.
    struct Case {
        const char* section;
        const char* row;
        const char* note;
    };
    // Each row is complete and has one column too many. In AD Config the needed number depends on
    // the first column: with 1 system listed it is 10, so the eleventh is the extra one. The note
    // texts differ by section and are compared exactly.
    const Case cases[] = {
        {"Game Info", "G,id,90,95,100,False,False,extra", "LoadGameInfo : Newer Version on Server"},
        {"Game Constants", "a,b,c,d,1,e,2,3,extra", "LoadConstants : Newer Version on Server"},
        {"Game Play", "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,5,50,extra",
         "LoadGameData Data Problem"},
        {"Experiments", "n,e,1,2,3,extra", "ExperimentData: Newer Version on Server"},
        {"Push Notification", "id,extra", "LoadPushNotif: Newer Version on Server"},
        {"AD Config", "1,AdMob,False,1,AdMob,2,10,1,1,1,extra", "Video AD : Newer Version on Server"},
        {"AD System Keys", "AdMob,k,rv,sk,bn,in,extra", "ADSystemData: Newer Version on Server"},
        {"Oil", "0,t,d,1,2,3,extra", "BuyMoneyData: Newer Version on Server"},
        {"Leagues", "0,n,1,2,3,extra", "LeagueData: Newer Version on Server"},
        {"Missions", "0,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d,extra",
         "MissionData: Newer Version on Server"},
        {"Bikes", "0,0,0,True,0,C,1,N,D,False,1,0.1,0.1,1,2,3,4,5,extra",
         "BikeData: Newer Version on Server"},
        {"Daily Reward", "d,r,1,2,extra", "DailyReward: Newer Version on Server"},
        {"Wheel Of Fortune", "0,1,2,extra", "WOFSection: Newer Version on Server"},
        {"Online Missions", "0,C,1,2,3,extra", "OnlineMission: Newer Version on Server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Made anew for each section, so the counts below cover one load only.
        engine::ScopedLogCapture capture;
        ASSERT_TRUE(CommonDB::LoadInfo(WithRows(FixtureDocument(), c.section, {c.row})));
        // One note in the list and one warning in the log, with nothing else in either.
        EXPECT_THAT(CommonDB::LoadNotes, ElementsAre(c.note));
        EXPECT_EQ(capture.Count(c.note), 1u);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);
    }
    // Notes belong to one load.
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    EXPECT_TRUE(CommonDB::LoadNotes.empty());
}

TEST_F(LoadInfoTest, EveryReadSectionMustExist) {
    // Build 100 needs AD Config, which is why the pre-release ad section is not in this list.
    for (const char* section :
         {"Game Info", "Game Constants", "Game Play", "Experiments", "Push Notification", "AD Config",
          "AD System Keys", "Default Client", "Tip Of The Day", "Oil", "Leagues", "Missions", "Bikes",
          "Daily Reward", "Wheel Of Fortune", "Online Missions"}) {
        SCOPED_TRACE(section);
        // The message carries the title exactly as it was searched for, so a missing section can
        // be found from the text alone.
        EXPECT_EQ(LoadError(Without(FixtureDocument(), section)),
                  std::string("Section: ") + section + " Not Founded!");
    }
    // The per-bike sections are looked up later, not by the load.
    EXPECT_TRUE(CommonDB::LoadInfo(Without(FixtureDocument(), "Suzuki")));
}

TEST_F(LoadInfoTest, RowCounts) {
    // A table section with only its heading is an empty table.
    for (const char* table : {"Experiments", "AD System Keys", "Tip Of The Day", "Oil", "Leagues", "Missions",
                              "Bikes", "Daily Reward", "Wheel Of Fortune", "Online Missions"}) {
        SCOPED_TRACE(table);
        // The full load fills the table first, so the second one has something to empty. Online
        // Missions is last in the list, and its table is the one checked after the loop.
        ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
        ASSERT_TRUE(CommonDB::LoadInfo(WithRows(FixtureDocument(), table, {})));
    }
    EXPECT_TRUE(CommonDB::OnlineMissions.empty());
    // A first-row section with no row fails, with the heading or without it.
    for (const char* single :
         {"Game Info", "Game Constants", "Game Play", "Push Notification", "AD Config", "Default Client"}) {
        SCOPED_TRACE(single);
        // WithRows with no rows leaves the heading in place, while the empty body in the next
        // check removes that too. Both give the same message, so a missing heading has no error of
        // its own.
        EXPECT_EQ(LoadError(WithRows(FixtureDocument(), single, {})),
                  std::string(single) + ": the section has no data row");
        EXPECT_EQ(LoadError(dbtest::WithBody(FixtureDocument(), single, "")),
                  std::string(single) + ": the section has no data row");
    }
}

TEST_F(LoadInfoTest, DuplicateSectionFirstWins) {
    // A second Leagues section is put in front of the fixture's own. Its one row is used alone and
    // is not merged with the fixture's two.
    const std::string doc = "#Leagues\nh\n0,First,1,0,0\n" + FixtureDocument();
    ASSERT_TRUE(CommonDB::LoadInfo(doc));
    ASSERT_EQ(CommonDB::Leagues.size(), 1u);
    EXPECT_EQ(CommonDB::Leagues[0].Name, "First");
}

TEST_F(LoadInfoTest, CarriageReturnOnATitleHidesTheSection) {
    std::string doc = FixtureDocument();
    // The five characters of the title line are replaced to add the carriage return. Titles are
    // compared as they stand, so "Oil" with a trailing carriage return is another name.
    doc.replace(doc.find("#Oil\n"), 5, "#Oil\r\n");
    EXPECT_EQ(LoadError(doc), "Section: Oil Not Founded!");
    // Carriage returns on data lines are trimmed.
    std::string crlfRows = WithRows(FixtureDocument(), "Wheel Of Fortune", {"0,1,10\r", "1,2,20\r"});
    ASSERT_TRUE(CommonDB::LoadInfo(crlfRows));
    // The amount is the last column, where a carriage return left in place would make the number
    // unreadable.
    EXPECT_EQ(CommonDB::WOFSections[1].Amount, 20);
}

TEST_F(LoadInfoTest, FailurePartWayKeepsTheTablesAlreadyReplaced) {
    // Fills all tables first, so that a table which was replaced can be told from one that was
    // kept.
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    std::string doc = WithRows(FixtureDocument(), "Leagues", {"0,Only,1,0,0"});
    // Row 0 is good and the fault is in row 1. A table filled in place would hold one new mission
    // after the failure, so this shows that rows are gathered before the old table is given up.
    doc = WithRows(doc, "Missions",
                   {"0,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d",
                    "1,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,x,1,1,1,1,1,1,a,b,c,d"});
    EXPECT_EQ(LoadError(doc), "Missions row 1 column 14 (LapCount): 'x' is not an integer");
    EXPECT_EQ(CommonDB::Leagues.size(), 1u);  // replaced before the failure
    EXPECT_EQ(CommonDB::Missions.size(), 3u); // the failing table is kept whole
    EXPECT_EQ(CommonDB::Missions[2].Name, "Third Road");
    EXPECT_EQ(CommonDB::Bikes.size(), 3u); // not reached
}

TEST_F(LoadInfoTest, UidsMustMatchRowPositions) {
    // Because a UID equals its row position, Missions[uid] is the mission with that UID. A gap in
    // the numbers would break this, so it stops the load.
    const std::string missions = WithRows(FixtureDocument(), "Missions",
                                          {"0,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d",
                                           "2,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d"});
    EXPECT_EQ(LoadError(missions), "Missions row 1: UID 2 does not match its row position 1");
    const std::string bikes =
        WithRows(FixtureDocument(), "Bikes", {"1,0,0,True,0,C,1,N,D,False,1,0.1,0.1,1,2,3,4,5"});
    // The rule also holds for the first row: a bike table cannot start at UID 1.
    EXPECT_EQ(LoadError(bikes), "Bikes row 0: UID 1 does not match its row position 0");
}

TEST_F(LoadInfoTest, AdSystemNames) {
    struct Case {
        const char* row;
        std::vector<ADSystem> systems;
        ADSystem interstitial;
    };
    // IntADSystem before each row: AdMob; an unknown name keeps it.
    const Case cases[] = {
        {"0,True,1.5,Deema,2,10,1,1,1", {}, ADSystem::Deema},
        {"3,admob,AdMob, Tapligh ,False,1,ADMOB,2,10,1,1,1",
         {ADSystem::None, ADSystem::AdMob, ADSystem::Tapligh},
         ADSystem::AdMob},
        {"8,None,Mediation,Tapligh,Deema,Rayka,AdMob,HouseAds,ChartBoost,False,1,ADColony,2,10,1,1,1",
         {ADSystem::None, ADSystem::Mediation, ADSystem::Tapligh, ADSystem::Deema, ADSystem::Rayka,
          ADSystem::AdMob, ADSystem::HouseAds, ADSystem::ChartBoost},
         ADSystem::ADColony},
        {"1,Nebula,False,1,,2,10,1,1,1", {ADSystem::None}, ADSystem::AdMob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // An unknown name leaves the setting alone, so without this line the result of the
        // previous row would carry over.
        CommonDB::IntADSystem = ADSystem::AdMob;
        CommonDB::LoadADConfig(c.row);
        // The list holds the systems of this row only, so a call replaces the old list instead of
        // adding to it.
        EXPECT_EQ(CommonDB::ADSystems, c.systems);
        EXPECT_EQ(CommonDB::IntADSystem, c.interstitial);
    }
    // N = 0: ExclusiveAd is column 1 and 9 columns are needed.
    CommonDB::LoadADConfig("0,True,1.5,Deema,2,10,1,1,1");
    EXPECT_TRUE(CommonDB::ExclusiveAd);
    EXPECT_FLOAT_EQ(CommonDB::ADSystemDelay, 1.5f);
    EXPECT_EQ(CommonDB::IntADMissionCount, 2);
    // One column short of the nine is an error; the missing value is not filled from the built-in
    // one.
    EXPECT_THROW(CommonDB::LoadADConfig("0,True,1.5,Deema,2,10,1,1"), CommonDBError);

    // The key table compares its name column untrimmed.
    struct KeyCase {
        const char* row;
        ADSystem system;
    };
    for (const KeyCase c :
         {KeyCase{"AdMob,k,r,s,b,i", ADSystem::AdMob}, KeyCase{"AdMob ,k,r,s,b,i", ADSystem::None},
          KeyCase{"admob,k,r,s,b,i", ADSystem::None}, KeyCase{"HouseAds,k,r,s,b,i", ADSystem::HouseAds},
          KeyCase{",k,r,s,b,i", ADSystem::None}}) {
        SCOPED_TRACE(c.row);
        // The record is built straight from the text, without the section finder that would trim
        // the row first.
        EXPECT_EQ(CommonDB::ADSystemData(c.row).AdSystem, c.system);
    }
    // A row is trimmed as a whole by the section finder, so a space before the first name is gone.
    ASSERT_TRUE(
        CommonDB::LoadInfo(WithRows(FixtureDocument(), "AD System Keys", {"   AdMob, k , r , s , b , i "})));
    EXPECT_EQ(CommonDB::AdSystemKeys[0].AdSystem, ADSystem::AdMob);
    // The columns after the name are trimmed one by one: " k " arrives as "k".
    EXPECT_EQ(CommonDB::AdSystemKeys[0].Key, "k");
    EXPECT_EQ(CommonDB::AdSystemKeys[0].Interstitial, "i");
}

TEST_F(LoadInfoTest, TextsPassThroughTheDictionary) {
    // Texts are translated while the tables are filled, so the pairs must be in the dictionary
    // before the load. Changing them later leaves the stored texts as they are.
    lang.DBTexts.push_back({"Opening Lap", "Erste Runde"});
    lang.DBTexts.push_back({"Ann", "Anna"});
    // A tip is looked up as a whole line, commas included, so its key must match the complete
    // text.
    lang.DBTexts.push_back({"Brake early, turn in, open the throttle.", "Translated tip"});
    lang.DBTexts.push_back({"Fixture Racer", "Rennspiel"});
    lang.DBTexts.push_back({"exp_a", "not translated"});
    ASSERT_TRUE(CommonDB::LoadInfo(FixtureDocument()));
    EXPECT_EQ(CommonDB::Missions[0].Name, "Erste Runde");
    // Bot names are translated one by one, not as a joined list.
    EXPECT_EQ(CommonDB::Missions[0].BotNames[0], "Anna");
    EXPECT_EQ(CommonDB::TipOfTheDays[0], "Translated tip");
    EXPECT_EQ(CommonDB::GameName, "Rennspiel");
    // Experiment names stay as written even though the dictionary has an entry for this one.
    EXPECT_EQ(CommonDB::Experiments[0].Name, "exp_a");
}

} // namespace
