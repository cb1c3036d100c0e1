// The game database: every tunable table and constant of the game, read from
// one text document (version gates, economy, ads, default profile, missions,
// bikes, rewards, per-bike tuning), plus the level and prize formulas.
//
// Document format: lines split at "\n" only; empty lines ignored; a section
// starts at a line "#" + name (no trailing "\r" or spaces) and runs to the
// next line starting with "#"; its first line is a heading row; each further
// line is a row whose columns are separated by "," with no quoting. Numbers
// are invariant ("." decimal point), booleans "True"/"False" in any case.
//
// All state is process-wide and main-thread only. `LoadInfo` replaces the
// tables one by one in document order; a load that fails part-way keeps the
// tables it had already replaced (the caller falls back to another copy).
// Every failure is a CommonDBError.
#pragma once

#include "BuildConfig.h"
#include "game/core/SafeValue.h"
#include "game/db/ADSystem.h"
#include "game/db/BikesIGDB.h"
#include "game/db/CommonDBError.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CommonDB {
public:
    // ---- records of the tables ------------------------------------------------------------
    // Each record constructor reads one row (its columns split at ",", trimmed); `rowIndex`
    // names the row in error messages. Extra columns are used and noted (see LoadNotes).

    // "Experiments": a remote experiment's switches, all texts.
    class ExperimentData {
    public:
        enum class VALUES { Enabled = 0, Value1 = 1, Value2 = 2, Value3 = 3 };
        ExperimentData() = default;
        explicit ExperimentData(std::string_view row, int rowIndex = 0);
        const std::string& Get(VALUES which) const;

        std::string Name, Enabled, Value1, Value2, Value3;
    };

    // "AD System Keys": one ad network's application key and unit ids.
    class ADSystemData {
    public:
        ADSystemData() = default;
        explicit ADSystemData(std::string_view row, int rowIndex = 0);

        ADSystem AdSystem = ADSystem::None; // matched untrimmed: " AdMob" is None
        std::string Key, RewardVideo, Skippable, Banner, Interstitial;
    };

    // "Oil": a pack of money bought with gold.
    class BuyMoneyData {
    public:
        BuyMoneyData() = default;
        explicit BuyMoneyData(std::string_view row, int rowIndex = 0);

        std::string Title, Description; // translated
        SafeInt GoldAmount;             // gold paid
        SafeInt MoneyAmount;            // money received
        SafeInt InitMoneyAmount;        // the amount before a discount
    };

    // "Leagues".
    class LeagueData {
    public:
        LeagueData() = default;
        explicit LeagueData(std::string_view row, int rowIndex = 0);

        std::string Name; // translated
        SafeInt Category;
        SafeInt MinTrophy; // trophies at which the league begins
        SafeInt PrizeMoney;
    };

    // "Missions": one campaign race; `UID` equals the row position.
    class MissionData {
    public:
        MissionData() = default;
        explicit MissionData(std::string_view row, int rowIndex = 0);

        int UID = 0;
        int No = 0;      // display order within the mission menus
        int SceneNo = 0; // race scene "Level {0}"
        bool Show = false;
        std::string Name; // translated
        float Length = 0; // kilometres
        float Width = 0;  // metres
        int CR = 0;
        int CL = 0;
        std::string Class; // bike class of the mission
        int ReqUID = 0;    // mission to complete first
        std::string Level; // group label within a class
        float Difficulty = 0;
        std::string Kind;
        int LapCount = 0;
        int Prize = 0;      // money for the full three stars
        int PrizeAgain = 0; // money for a replay after three stars
        int Score = 0;      // trophies awarded
        int BotLevel = 0;
        int BotUID = 0;                      // bike UID of the computer riders
        int BotCnt = 0;                      // number of computer riders
        std::array<std::string, 4> BotNames; // translated
    };

    // "Bikes": one bike; `UID` equals the row position and indexes the upgrade tables.
    class BikeData {
    public:
        static constexpr int PriceLevels = 6; // upgrade levels 0 to 5; level 0 costs 0

        BikeData() = default;
        explicit BikeData(std::string_view row, int rowIndex = 0);

        int UID = 0;
        int No = 0;    // display order in the garage and shop
        int SprNo = 0; // icon sprite "icon Bike ({0})"
        bool Show = false;
        int ReleaseVer = 0; // above 0: builds below it must upgrade the app to use the bike
        std::string Class;
        int UnlockLevel = 0;
        std::string Name, Description; // translated
        bool BuyWithGold = false;      // price in gold (true) or money (false)
        int BuyPrice = 0;
        float TyrePerKM = 0;   // tyre wear per kilometre
        float EnginePerKM = 0; // engine-oil wear per kilometre
        std::array<int, PriceLevels> SpeedPrice{}, TorquePrice{}, ControlPrice{}, BrakePrice{};
    };

    // "Daily Reward".
    class DailyReward {
    public:
        DailyReward() = default;
        explicit DailyReward(std::string_view row, int rowIndex = 0);

        std::string RewardDescription; // translated
        int RewardKind = 0;
        int Prize = 0;
    };

    // "Wheel Of Fortune": one slice.
    class WOFSection {
    public:
        WOFSection() = default;
        explicit WOFSection(std::string_view row, int rowIndex = 0);

        int Kind = 0;   // 1 gold, 2 money, 3 refill every bike
        int Amount = 0; // before the level multiplier
    };

    // "Online Missions": one online class; the row position is the class index.
    class OnlineMission {
    public:
        OnlineMission() = default;
        explicit OnlineMission(std::string_view row, int rowIndex = 0);

        int UID = 0;
        std::string Class; // bike class required
        int Cost = 0;      // gold to enter
        int PrizeGold = 0;
        int PrizeScore = 0; // trophies
    };

    // The result of finding one section.
    struct SectionData {
        std::string Data;              // the section's lines joined with "\n", trimmed, heading included
        std::vector<std::string> Rows; // the data rows, each trimmed; the heading is not among them
    };

    // ---- hooks installed by the game manager ----------------------------------------------
    // Empty hooks are allowed and mean the default, so the loader also works on its own (tools, tests).

    // The app's build number compared with the version gates; default BuildConfig::BuildNumber.
    static inline std::function<int()> AppBuildNumber = [] { return BuildConfig::BuildNumber; };
    // Called when the app is older than MinVersion: shows the forced-upgrade start message.
    static inline std::function<void()> OnForceUpgrade;
    // Called when Game Info asks for debugging: raises the debug level to DefaultDebug and
    // switches the ad manager to test units. Nothing ever switches them back.
    static inline std::function<void()> OnDebugSwitches;
    // The player's trophies, read by VidGoldAmount() / VidOilAmount(); default 0.
    static inline std::function<int()> PlayerTrophy = [] { return 0; };

    // ---- the document ---------------------------------------------------------------------
    static inline std::string DatabaseInfo; // the document last passed to LoadInfo
    // Forward-compatibility notes of the last LoadInfo (also written to the engine log as warnings).
    static inline std::vector<std::string> LoadNotes;

    // The device copy of the document: persistent data folder + "/commondb.dat" (enciphered).
    static std::string LocalPath();
    // The device copy of a dictionary: persistent data folder + "/Dic{0}.txt", {0} = language name.
    static std::string LocalDicPath();

    // ---- Game Info ----
    static inline std::string GameName; // translated
    static inline std::string BundleID;
    static inline int MinVersion = 0;
    static inline int RecomandedVersion = 0;
    static inline int ReleaseVersion = 0;

    // ---- Game Constants ----
    static inline std::string TelegramChannelID, InstagramID, TelegramSupportID, GiftCode;
    static inline SafeInt GiftGold;
    static inline std::string GiftChannel; // "Instagram" selects Instagram, anything else Telegram
    static inline int MaxInviteCount = 0;
    static inline SafeInt InviteRedeemGold;

    // ---- Game Play ----
    static inline float FillPercentPrice = 0; // refill price factor
    static inline SafeInt MoneyPerGold;
    static inline SafeInt AdRewardTime; // wheel-of-fortune video cool-down, seconds
    static inline float MoneyToXPMultiplyer = 0, TimeToGoldMultiplyer = 0, TimeToGoldBase = 0,
                        TimeToGoldPow = 0;
    static inline SafeInt VidGoldTime;    // free-gold video cool-down, seconds
    static inline SafeInt _VidGoldAmount; // base gold of the free-gold video
    static inline SafeInt VidOilTime;     // free-money video cool-down, seconds
    static inline SafeInt _VidOilAmount;  // base money of the free-money video
    static inline int MultiplayerOn = 0;
    static inline int MinMultiplayerLevel = 0;
    static inline int MultiplayerTime = 0; // seconds
    static inline SafeInt UnlockGoldPerLevel;
    // Target speeds of computer bikes at traffic-light waypoints.
    static inline float GreenLightSpeed = 500, YellowLightSpeed = 200, OrangeLightSpeed = 150,
                        RedLightSpeed = 100;
    static inline SafeInt ChangeEveryLvl{5}; // level step of the level-scaled prizes, at least 1
    static inline SafeInt MaxLevel{50};      // level cap of the level-scaled prizes

    static inline std::vector<ExperimentData> Experiments;

    // ---- Push Notification ----
    static inline std::string PushServiceId;

    // ---- ad configuration ----
    static inline std::vector<ADSystem> ADSystems; // in order of preference
    static inline bool ExclusiveAd = false;
    static inline float ADSystemDelay = 0; // seconds on one ad system before the next
    static inline ADSystem IntADSystem = ADSystem::None;
    static inline int IntADMissionCount = 0;
    static inline SafeInt InitGoldPerLevel{10};
    static inline SafeFloat ChangeGoldPerLvl{1};
    static inline SafeFloat InitADMltplyrPerLevel{1};
    static inline SafeFloat ChangeADMltplyrPerLevel{1};

    static inline std::vector<ADSystemData> AdSystemKeys;
    static inline std::string DefaultUserRow;            // parsed by the profile
    static inline std::vector<std::string> TipOfTheDays; // whole rows, translated
    static inline std::vector<BuyMoneyData> ExGold2MoneyItems;
    static inline std::vector<LeagueData> Leagues;
    static inline std::vector<MissionData> Missions;
    static inline std::vector<BikeData> Bikes;
    static inline std::vector<DailyReward> DailyRewards;
    static inline std::vector<WOFSection> WOFSections;
    static inline std::vector<OnlineMission> OnlineMissions;

    // ---- built-in constants, not read from the document ----
    // Origin of the game clock: 1 January 2016, 00:00 UTC.
    static constexpr std::chrono::sys_seconds BeginingOfTime{std::chrono::seconds{1451606400}};
    static inline std::string CountryCode; // set by the bootstrap's country lookup
    // Full scales of the garage's bars.
    static inline float MaxSpeedOfAll = 350, MaxTorqueOfAll = 80, MaxControlOfAll = 50, MaxBrakeOfAll = 50;

    // ---- loading ----------------------------------------------------------------------------
    // Finds the first section `sectionName` in `strDatabase`, searching from the start.
    // Throws CommonDBError("Section: " + name + " Not Founded!") when there is none.
    static SectionData DBFindSection(std::string_view strDatabase, std::string_view sectionName);

    // Loads every table from `strDatabaseInfo`. Returns false when this app is older than the
    // document's MinVersion (after OnForceUpgrade; nothing after Game Info is read), true when
    // everything loaded. Throws CommonDBError on anything malformed.
    static bool LoadInfo(const std::string& strDatabaseInfo);

    // Row readers of the single-row sections; each writes its statics only once the whole row parsed.
    static void LoadGameInfo(std::string_view row);
    static void LoadConstants(std::string_view row);
    static void LoadGameData(std::string_view row);
    static void LoadPushNotif(std::string_view row);
    static void LoadADConfig(std::string_view row, std::string_view sectionName = "AD Config");

    // The upgrade table of one bike from its section in DatabaseInfo (19 rows of 7 columns:
    // a caption, then levels 0 to 5). Throws CommonDBError when missing or malformed.
    static BikeIGDB FindBikeIGDB(std::string_view bikeName);
    // The same without throwing: false with `error` set when the section is missing or malformed.
    static bool TryFindBikeIGDB(std::string_view bikeName, BikeIGDB& out, std::string& error);
    // The 13 per-bike section names, by bike UID ("Suzuki" is UID 0 … "YamahaR1" is UID 12).
    static const std::array<std::string_view, 13>& BikeSectionNames();

    // Puts every table and constant back to its built-in value (a fresh start; tools and tests).
    // The hooks, DatabaseInfo and CountryCode are left alone.
    static void ResetToBuiltIns();

    // ---- formulas (levels start at 1; level L begins at score 25 × L × (L − 1)) --------------
    static int LevelToScore(int lvl);
    static int ScoreToLevel(int score);        // exact; a negative score gives 0
    static float LevelPercent(int score);      // progress through the current level, 0 to below 1
    static int ScoreBand(int score);           // width of the current level in points (50 × L)
    static int LevelGoldPrize(int lvl);        // gold for reaching `lvl`
    static float LevelADPrizeMltplyr(int lvl); // video-reward multiplier, a whole number
    // What a wheel section pays at `multiplier` (truncated): the credit and the face's label.
    static int WOFSectionPrize(const WOFSection& section, float multiplier);
    // Base video amounts scaled by the player's level (PlayerTrophy).
    static int VidGoldAmount();
    static int VidOilAmount();
    static void SetVidGoldAmount(int baseAmount) { _VidGoldAmount = baseAmount; }
    static void SetVidOilAmount(int baseAmount) { _VidOilAmount = baseAmount; }

    // Writes a forward-compatibility note to the engine log and to LoadNotes.
    static void Note(std::string_view message);

    // The build number in use: AppBuildNumber(), or BuildConfig::BuildNumber when the hook is empty.
    static int BuildNumber();
};
