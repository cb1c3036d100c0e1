// The row readers: one per single-row section and one record constructor per
// table. Each checks the column count first (ReadRow), parses every column into
// locals, and only then writes, so a bad row never leaves half a record or half
// a group of constants behind.
#include "game/db/CommonDB.h"
#include "game/db/DBRow.h"

namespace {

// Reads one row of `section`: fails unless it has at least `columns` columns, runs `read` over
// it, and once every column has been read notes `newerNote` when the row has more (a newer
// document adds its columns at the end). A row that fails notes nothing.
template <class Read>
void ReadRow(std::string_view section, int rowIndex, std::string_view text, int columns,
             std::string_view newerNote, Read&& read) {
    // DBRow only splits the text here; the section name and row index passed along serve its error
    // messages and nothing else.
    const DBRow r(section, rowIndex, text);
    // Has to come before `read`: the column readers require the column they are asked for to
    // exist.
    r.Require(columns);
    // A column that does not parse throws out of this call, so the note below is skipped for a bad
    // row.
    read(r);
    // Surplus columns are accepted and ignored. With `columns` 7, a row of 8 loads normally and
    // only leaves the note.
    if (r.Count() > columns)
        CommonDB::Note(newerNote);
}

} // namespace

// The two debug flags live outside the lambda because they are not stored in CommonDB but are
// needed again once the row has been accepted.
void CommonDB::LoadGameInfo(std::string_view row) {
    bool debugNewerBuilds = false, debugAllBuilds = false;
    ReadRow("Game Info", 0, row, 7, "LoadGameInfo : Newer Version on Server", [&](const DBRow& r) {
        std::string gameName = r.Translated(0, "GameName");
        // Text returns a view into the row, so the caller's text must stay alive until the
        // assignments below are done. Translated returns a string of its own, which is why
        // GameName can be moved.
        const std::string_view bundleId = r.Text(1, "BundleID");
        const int minVersion = r.Int(2, "MinVersion");
        const int recomandedVersion = r.Int(3, "RecomandedVersion");
        const int releaseVersion = r.Int(4, "ReleaseVersion");
        debugNewerBuilds = r.Bool(5, "DebugNewerBuilds");
        debugAllBuilds = r.Bool(6, "DebugAllBuilds");

        // If DebugAllBuilds, the last column, held "yes", Bool would have thrown before this point
        // and all five values would still be the previous ones.
        GameName = std::move(gameName);
        BundleID = bundleId;
        MinVersion = minVersion;
        RecomandedVersion = recomandedVersion;
        ReleaseVersion = releaseVersion;
    });

    // Must follow ReadRow, because it compares against the ReleaseVersion just stored. With
    // DebugNewerBuilds on and ReleaseVersion 40, build 41 triggers the hook and build 40 does not;
    // DebugAllBuilds triggers it for any build. Without a hook set, nothing happens.
    if (debugAllBuilds || (debugNewerBuilds && ReleaseVersion < BuildNumber())) {
        if (OnDebugSwitches)
            OnDebugSwitches();
    }
}

// Rows are split at every comma, so none of these texts can contain one: a comma inside GiftCode
// would push its tail into GiftGold, and every later column would shift by one.
void CommonDB::LoadConstants(std::string_view row) {
    ReadRow("Game Constants", 0, row, 8, "LoadConstants : Newer Version on Server", [&](const DBRow& r) {
        const std::string_view telegramChannel = r.Text(0, "TelegramChannelID");
        const std::string_view instagram = r.Text(1, "InstagramID");
        const std::string_view telegramSupport = r.Text(2, "TelegramSupportID");
        // EventManager::ConditionHolds compares this code in lower case and takes "none" to mean
        // that no gift is on offer, so the letter case in the column does not matter.
        const std::string_view giftCode = r.Text(3, "GiftCode");
        const int giftGold = r.Int(4, "GiftGold");
        const std::string_view giftChannel = r.Text(5, "GiftChannel");
        const int maxInviteCount = r.Int(6, "MaxInviteCount");
        const int inviteRedeemGold = r.Int(7, "InviteRedeemGold");

        TelegramChannelID = telegramChannel;
        InstagramID = instagram;
        TelegramSupportID = telegramSupport;
        GiftCode = giftCode;
        GiftGold = giftGold;
        GiftChannel = giftChannel;
        MaxInviteCount = maxInviteCount;
        InviteRedeemGold = inviteRedeemGold;
    });
}

void CommonDB::LoadGameData(std::string_view row) {
    ReadRow("Game Play", 0, row, 21, "LoadGameData Data Problem", [&](const DBRow& r) {
        const float fillPercentPrice = r.Float(0, "FillPercentPrice");
        const int moneyPerGold = r.Int(1, "MoneyPerGold");
        const int adRewardTime = r.Int(2, "AdRewardTime");
        const float moneyToXP = r.Float(3, "MoneyToXPMultiplyer");
        const float timeToGoldMultiplyer = r.Float(4, "TimeToGoldMultiplyer");
        const float timeToGoldBase = r.Float(5, "TimeToGoldBase");
        const float timeToGoldPow = r.Float(6, "TimeToGoldPow");
        const int vidGoldTime = r.Int(7, "VidGoldTime");
        // The base amount before level scaling. VidGoldAmount() multiplies it by
        // LevelADPrizeMltplyr for the player's level, and VidOilAmount() does the same with its
        // own base.
        const int vidGoldAmount = r.Int(8, "VidGoldAmount");
        const int vidOilTime = r.Int(9, "VidOilTime");
        const int vidOilAmount = r.Int(10, "VidOilAmount");
        // Read as an integer, unlike the on/off columns of other sections: "True" here fails the
        // whole row.
        const int multiplayerOn = r.Int(11, "MultiplayerOn");
        const int minMultiplayerLevel = r.Int(12, "MinMultiplayerLevel");
        const int multiplayerTime = r.Int(13, "MultiplayerTime");
        const int unlockGoldPerLevel = r.Int(14, "UnlockGoldPerLevel");
        const float green = r.Float(15, "GreenLightSpeed");
        const float yellow = r.Float(16, "YellowLightSpeed");
        const float orange = r.Float(17, "OrangeLightSpeed");
        const float red = r.Float(18, "RedLightSpeed");
        const int changeEveryLvl = r.Int(19, "ChangeEveryLvl");
        // LevelSteps caps the level at this value before dividing. With MaxLevel 50 and
        // ChangeEveryLvl 10, level 73 counts as 50 and gives 5 steps, so prizes stop growing
        // there.
        const int maxLevel = r.Int(20, "MaxLevel");
        // The level-scaled prizes divide by it: 0 or less would make every prize absurd.
        if (changeEveryLvl < 1)
            r.Fail(19, "ChangeEveryLvl", std::to_string(changeEveryLvl) + " is below 1");

        // The range check on ChangeEveryLvl stands before the first write, so a row with 0 in that
        // column leaves the whole group at its previous values.
        FillPercentPrice = fillPercentPrice;
        MoneyPerGold = moneyPerGold;
        AdRewardTime = adRewardTime;
        MoneyToXPMultiplyer = moneyToXP;
        TimeToGoldMultiplyer = timeToGoldMultiplyer;
        TimeToGoldBase = timeToGoldBase;
        TimeToGoldPow = timeToGoldPow;
        VidGoldTime = vidGoldTime;
        // Stored under the underscored name because VidGoldAmount is the method that returns the
        // scaled amount.
        _VidGoldAmount = vidGoldAmount;
        VidOilTime = vidOilTime;
        _VidOilAmount = vidOilAmount;
        MultiplayerOn = multiplayerOn;
        MinMultiplayerLevel = minMultiplayerLevel;
        MultiplayerTime = multiplayerTime;
        UnlockGoldPerLevel = unlockGoldPerLevel;
        GreenLightSpeed = green;
        YellowLightSpeed = yellow;
        OrangeLightSpeed = orange;
        RedLightSpeed = red;
        ChangeEveryLvl = changeEveryLvl;
        MaxLevel = maxLevel;
    });
}

void CommonDB::LoadPushNotif(std::string_view row) {
    // Parsing and storing share one statement because a single column cannot leave a half-written
    // group.
    ReadRow("Push Notification", 0, row, 1, "LoadPushNotif: Newer Version on Server",
            [&](const DBRow& r) { PushServiceId = r.Text(0, "PushServiceId"); });
}

// The row has a variable length, so ReadRow with its fixed column count does not fit. The layout
// is the count, then that many names, then eight settings: count + 9 columns. With count 2 the
// names are columns 1 and 2, ExclusiveAd is column 3, ChangeADMltplyrPerLevel is column 10, and
// the row needs 11.
void CommonDB::LoadADConfig(std::string_view row, std::string_view sectionName) {
    const DBRow r(sectionName, 0, row);
    // Nine is the length with no ad systems at all; the exact need is known only after the count
    // has been read.
    r.Require(9);
    const int count = r.Int(0, "count");
    // Tested on its own because a negative count would pass the length check below (-1 needs just
    // 8 columns) and then turn into a huge vector size. That check adds in long long, as a count
    // near the int limit plus 9 would overflow an int.
    if (count < 0)
        r.Fail(0, "count", std::to_string(count) + " ad systems is negative");
    // Checked against the row before anything is allocated: the count is outside data.
    if (static_cast<long long>(count) + 9 > r.Count())
        r.FailRow(std::to_string(count) + " ad systems need " +
                  std::to_string(static_cast<long long>(count) + 9) + " columns, the row has " +
                  std::to_string(r.Count()));

    // Every slot starts as None, and a name that is not recognised leaves its slot that way. The
    // known names after it therefore keep their positions in the list.
    std::vector<ADSystem> systems(static_cast<std::size_t>(count), ADSystem::None);
    for (int k = 0; k < count; ++k) {
        if (const auto system = ADSystemFromName(r.Text(k + 1, "ADSystems[" + std::to_string(k) + "]")))
            systems[static_cast<std::size_t>(k)] = *system;
    }
    // The first column after the names; the settings below are addressed relative to it.
    const int n = count + 1;
    const bool exclusiveAd = r.Bool(n, "ExclusiveAd");
    const float adSystemDelay = r.Float(n + 1, "ADSystemDelay");
    // Kept as an optional so that an unknown name does not fail the row; the store below then
    // skips it.
    const auto intAdSystem = ADSystemFromName(r.Text(n + 2, "IntADSystem"));
    const int intAdMissionCount = r.Int(n + 3, "IntADMissionCount");
    const int initGoldPerLevel = r.Int(n + 4, "InitGoldPerLevel");
    // Growth per level step, used by LevelGoldPrize. With InitGoldPerLevel 100 and a change of
    // 0.5, two steps give (2 × 0.5 + 1) × 100 = 200.
    const float changeGoldPerLvl = r.Float(n + 5, "ChangeGoldPerLvl");
    const float initAdMltplyr = r.Float(n + 6, "InitADMltplyrPerLevel");
    // LevelADPrizeMltplyr truncates its result to a whole number. With an initial 1.5 and a change
    // of 0.5, one step gives 2.25, which becomes 2, and two steps give 3.
    const float changeAdMltplyr = r.Float(n + 7, "ChangeADMltplyrPerLevel");

    ADSystems = std::move(systems);
    ExclusiveAd = exclusiveAd;
    ADSystemDelay = adSystemDelay;
    if (intAdSystem)
        IntADSystem = *intAdSystem; // an unknown name keeps the previous value
    IntADMissionCount = intAdMissionCount;
    InitGoldPerLevel = initGoldPerLevel;
    ChangeGoldPerLvl = changeGoldPerLvl;
    InitADMltplyrPerLevel = initAdMltplyr;
    ChangeADMltplyrPerLevel = changeAdMltplyr;
    // The same rule as in ReadRow: extra columns are noted only after the row has been read and
    // stored. The sum cannot overflow here, since the length check has already bounded it by the
    // row's column count.
    if (r.Count() > count + 9)
        Note("Video AD : Newer Version on Server");
}

// ---- records ---------------------------------------------------------------------------------

CommonDB::ExperimentData::ExperimentData(std::string_view row, int rowIndex) {
    // The record constructors write straight into their fields, without locals. That is enough
    // here: when a column throws, the constructor does not complete and no record exists to be
    // seen half filled.
    ReadRow("Experiments", rowIndex, row, 5, "ExperimentData: Newer Version on Server", [&](const DBRow& r) {
        Name = r.Text(0, "Name");
        // Kept as text and not parsed as a boolean, so any wording is accepted and Get can return
        // it like the other values.
        Enabled = r.Text(1, "Enabled");
        Value1 = r.Text(2, "Value1");
        Value2 = r.Text(3, "Value2");
        Value3 = r.Text(4, "Value3");
    });
}

// Returns a reference into the record, valid only as long as the record itself lives.
const std::string& CommonDB::ExperimentData::Get(VALUES which) const {
    switch (which) {
    case VALUES::Enabled:
        return Enabled;
    case VALUES::Value1:
        return Value1;
    case VALUES::Value2:
        return Value2;
    // Leaves the switch for the return below it, so a value outside the listed cases also yields
    // Value3 and every path returns a string.
    case VALUES::Value3:
        break;
    }
    return Value3;
}

// An unknown system name does not fail the row: AdSystem keeps the value it had before this body
// ran, and the keys are still read.
CommonDB::ADSystemData::ADSystemData(std::string_view row, int rowIndex) {
    ReadRow("AD System Keys", rowIndex, row, 6, "ADSystemData: Newer Version on Server", [&](const DBRow& r) {
        // The name is compared as written: "AdMob " before the comma is not AdMob.
        if (const auto system = ADSystemFromName(r.Raw(0, "AdSystem")))
            AdSystem = *system;
        Key = r.Text(1, "Key");
        RewardVideo = r.Text(2, "RewardVideo");
        Skippable = r.Text(3, "Skippable");
        Banner = r.Text(4, "Banner");
        Interstitial = r.Text(5, "Interstitial");
    });
}

// Column 0 counts towards the six but is not read, so its content cannot fail the row. The texts
// come last, so a bad number throws before any dictionary lookup is made.
CommonDB::BuyMoneyData::BuyMoneyData(std::string_view row, int rowIndex) {
    ReadRow("Oil", rowIndex, row, 6, "BuyMoneyData: Newer Version on Server", [&](const DBRow& r) {
        GoldAmount = r.Int(3, "GoldAmount");
        MoneyAmount = r.Int(4, "MoneyAmount");
        InitMoneyAmount = r.Int(5, "InitMoneyAmount");
        Title = r.Translated(1, "Title");
        Description = r.Translated(2, "Description");
    });
}

// As with the oil rows, column 0 is required but not read, and the translated name waits until the
// numbers have parsed.
CommonDB::LeagueData::LeagueData(std::string_view row, int rowIndex) {
    ReadRow("Leagues", rowIndex, row, 5, "LeagueData: Newer Version on Server", [&](const DBRow& r) {
        Category = r.Int(2, "Category");
        MinTrophy = r.Int(3, "MinTrophy");
        PrizeMoney = r.Int(4, "PrizeMoney");
        Name = r.Translated(1, "Name");
    });
}

CommonDB::MissionData::MissionData(std::string_view row, int rowIndex) {
    ReadRow("Missions", rowIndex, row, 25, "MissionData: Newer Version on Server", [&](const DBRow& r) {
        UID = r.Int(0, "UID");
        No = r.Int(1, "No");
        SceneNo = r.Int(2, "SceneNo");
        Show = r.Bool(3, "Show");
        Length = r.Float(5, "Length");
        Width = r.Float(6, "Width");
        CR = r.Int(7, "CR");
        CL = r.Int(8, "CL");
        Class = r.Text(9, "Class");
        ReqUID = r.Int(10, "ReqUID");
        // Level is free text, whereas BotLevel further down must be an integer.
        Level = r.Text(11, "Level");
        Difficulty = r.Float(12, "Difficulty");
        Kind = r.Text(13, "Kind");
        LapCount = r.Int(14, "LapCount");
        Prize = r.Int(15, "Prize");
        PrizeAgain = r.Int(16, "PrizeAgain");
        Score = r.Int(17, "Score");
        BotLevel = r.Int(18, "BotLevel");
        BotUID = r.Int(19, "BotUID");
        BotCnt = r.Int(20, "BotCnt");
        Name = r.Translated(4, "Name");
        // The names serve only the error messages. They are literals, so no string has to be built
        // for each bot of each row.
        static constexpr std::string_view botNames[] = {"BotNames[0]", "BotNames[1]", "BotNames[2]",
                                                        "BotNames[3]"};
        // Reads columns 21 to 24, the last being the final one of the 25 required. A fifth bot
        // would need a higher column count and another name.
        for (int i = 0; i < 4; ++i)
            BotNames[static_cast<std::size_t>(i)] = r.Translated(21 + i, botNames[i]);
    });
}

CommonDB::BikeData::BikeData(std::string_view row, int rowIndex) {
    ReadRow("Bikes", rowIndex, row, 18, "BikeData: Newer Version on Server", [&](const DBRow& r) {
        UID = r.Int(0, "UID");
        No = r.Int(1, "No");
        SprNo = r.Int(2, "SprNo");
        Show = r.Bool(3, "Show");
        ReleaseVer = r.Int(4, "ReleaseVer");
        Class = r.Text(5, "Class");
        UnlockLevel = r.Int(6, "UnlockLevel");
        BuyWithGold = r.Bool(9, "BuyWithGold");
        BuyPrice = r.Int(10, "BuyPrice");
        TyrePerKM = r.Float(11, "TyrePerKM");
        EnginePerKM = r.Float(12, "EnginePerKM");
        // One price per upgrade level 1 to 5, the same for all four kinds of upgrade.
        static constexpr std::string_view priceNames[] = {"",
                                                          "UpgradePrice[1]",
                                                          "UpgradePrice[2]",
                                                          "UpgradePrice[3]",
                                                          "UpgradePrice[4]",
                                                          "UpgradePrice[5]"};
        // Starts at 1 so that the level is the index into both the names and the price arrays;
        // slot 0 is not written here. Level 1 reads column 13 and level 5 reads column 17, the
        // last of the 18. Raising PriceLevels means extending the names and the required column
        // count as well.
        for (int level = 1; level < PriceLevels; ++level) {
            const int price = r.Int(12 + level, priceNames[level]);
            const auto i = static_cast<std::size_t>(level);
            SpeedPrice[i] = TorquePrice[i] = ControlPrice[i] = BrakePrice[i] = price;
        }
        Name = r.Translated(7, "Name");
        Description = r.Translated(8, "Description");
    });
}

// Column 0 is required but not read, and RewardKind is stored as any integer, without a range
// check.
CommonDB::DailyReward::DailyReward(std::string_view row, int rowIndex) {
    ReadRow("Daily Reward", rowIndex, row, 4, "DailyReward: Newer Version on Server", [&](const DBRow& r) {
        RewardKind = r.Int(2, "RewardKind");
        Prize = r.Int(3, "Prize");
        RewardDescription = r.Translated(1, "RewardDescription");
    });
}

CommonDB::WOFSection::WOFSection(std::string_view row, int rowIndex) {
    ReadRow("Wheel Of Fortune", rowIndex, row, 3, "WOFSection: Newer Version on Server", [&](const DBRow& r) {
        Kind = r.Int(1, "Kind");
        // WOFSectionPrize multiplies this and drops the fraction: 15 with a multiplier of 1.5 pays
        // 22.
        Amount = r.Int(2, "Amount");
    });
}

CommonDB::OnlineMission::OnlineMission(std::string_view row, int rowIndex) {
    ReadRow("Online Missions", rowIndex, row, 5, "OnlineMission: Newer Version on Server",
            [&](const DBRow& r) {
                UID = r.Int(0, "UID");
                // May be empty: OnlineMissionRows::Build then titles the row by its position in
                // the table, "C" for the first.
                Class = r.Text(1, "Class");
                Cost = r.Int(2, "Cost");
                PrizeGold = r.Int(3, "PrizeGold");
                PrizeScore = r.Int(4, "PrizeScore");
            });
}
