/*
 * Loads the game database document into the static tables of CommonDB and supplies the paths,
 * notes and built-in values around that. LoadInfo keeps the text for later per-bike lookups, then
 * LoadAll reads the sections in a fixed order. Game Info comes first because its version numbers
 * decide whether loading continues and which ad section applies. Tables are replaced one after
 * another, so an exception leaves the earlier sections new and the later ones as they were.
 */
#include "game/db/CommonDB.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/lang/GameDic.h"

#include <exception>

namespace {

// The result refers into `section`. Callers pass a temporary, so the row must be used or copied
// within the same statement.
const std::string& FirstRow(const CommonDB::SectionData& section, std::string_view name) {
    if (section.Rows.empty())
        throw CommonDBError(std::string(name) + ": the section has no data row");
    return section.Rows.front();
}

// One record per row, in row order. Built aside and moved in only when every row parsed,
// so a bad row leaves the previous table whole.
template <typename Record> std::vector<Record> ReadTable(std::string_view text, std::string_view name) {
    // A missing section throws, but one with only a heading row gives an empty table, unlike the
    // single-row sections, where FirstRow rejects it.
    const CommonDB::SectionData section = CommonDB::DBFindSection(text, name);
    std::vector<Record> table;
    table.reserve(section.Rows.size());
    for (std::size_t i = 0; i < section.Rows.size(); ++i)
        table.emplace_back(section.Rows[i], static_cast<int>(i));
    return table;
}

// Missions and bikes are looked up by UID as an index, so a row out of place would silently
// give the player the wrong race or bike.
template <typename Record>
void RequireUidsInRowOrder(const std::vector<Record>& table, std::string_view name) {
    // A row at position 3 must carry UID 3; a gap, duplicate or swap throws at the first row that
    // differs.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].UID != static_cast<int>(i))
            throw CommonDBError(std::string(name) + " row " + std::to_string(i) + ": UID " +
                                std::to_string(table[i].UID) + " does not match its row position " +
                                std::to_string(i));
    }
}

bool LoadAll(const std::string& text) {
    CommonDB::LoadGameInfo(FirstRow(CommonDB::DBFindSection(text, "Game Info"), "Game Info"));

    // Read once, after Game Info has set the version numbers, and used for both the upgrade gate
    // and the ad section choice.
    const int build = CommonDB::BuildNumber();
    if (build < CommonDB::MinVersion) {
        if (CommonDB::OnForceUpgrade)
            CommonDB::OnForceUpgrade();
        // Game Info is already replaced at this point, while the tables below keep their earlier
        // contents.
        return false;
    }

    CommonDB::LoadConstants(FirstRow(CommonDB::DBFindSection(text, "Game Constants"), "Game Constants"));
    CommonDB::LoadGameData(FirstRow(CommonDB::DBFindSection(text, "Game Play"), "Game Play"));
    CommonDB::Experiments = ReadTable<CommonDB::ExperimentData>(text, "Experiments");
    CommonDB::LoadPushNotif(
        FirstRow(CommonDB::DBFindSection(text, "Push Notification"), "Push Notification"));

    // A build newer than the store release runs with the pre-release ad set-up.
    const std::string_view adSection =
        CommonDB::ReleaseVersion < build ? "AD Config B4 Release" : "AD Config";
    // With ReleaseVersion 40, build 41 reads the pre-release section, while build 40 reads "AD
    // Config".
    CommonDB::LoadADConfig(FirstRow(CommonDB::DBFindSection(text, adSection), adSection), adSection);

    CommonDB::AdSystemKeys = ReadTable<CommonDB::ADSystemData>(text, "AD System Keys");
    CommonDB::DefaultUserRow = FirstRow(CommonDB::DBFindSection(text, "Default Client"), "Default Client");

    {
        const CommonDB::SectionData tips = CommonDB::DBFindSection(text, "Tip Of The Day");
        std::vector<std::string> table;
        table.reserve(tips.Rows.size());
        for (const std::string& row : tips.Rows)
            table.push_back(GameDic::db(row)); // whole rows: a tip may contain commas
        CommonDB::TipOfTheDays = std::move(table);
    }

    CommonDB::ExGold2MoneyItems = ReadTable<CommonDB::BuyMoneyData>(text, "Oil");
    CommonDB::Leagues = ReadTable<CommonDB::LeagueData>(text, "Leagues");
    {
        // Held in a local until the UID check passes, so a misplaced row leaves the previous
        // missions in use.
        auto missions = ReadTable<CommonDB::MissionData>(text, "Missions");
        RequireUidsInRowOrder(missions, "Missions");
        CommonDB::Missions = std::move(missions);
    }
    {
        // The same check protects bikes, whose UID also selects the upgrade table.
        auto bikes = ReadTable<CommonDB::BikeData>(text, "Bikes");
        RequireUidsInRowOrder(bikes, "Bikes");
        CommonDB::Bikes = std::move(bikes);
    }
    CommonDB::DailyRewards = ReadTable<CommonDB::DailyReward>(text, "Daily Reward");
    CommonDB::WOFSections = ReadTable<CommonDB::WOFSection>(text, "Wheel Of Fortune");
    CommonDB::OnlineMissions = ReadTable<CommonDB::OnlineMission>(text, "Online Missions");
    return true;
}

} // namespace

bool CommonDB::LoadInfo(const std::string& strDatabaseInfo) {
    LoadNotes.clear();
    // Stored before parsing, so FindBikeIGDB searches this document even if the load below throws
    // or returns false.
    DatabaseInfo = strDatabaseInfo;
    try {
        return LoadAll(strDatabaseInfo);
    } catch (const CommonDBError&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever else goes wrong inside a load (memory, a hook) reaches the caller's fall-back
        // as the same kind of error.
        throw CommonDBError(std::string("CommonDB load failed: ") + e.what());
    }
}

int CommonDB::BuildNumber() {
    // Calling an empty std::function would throw, hence the test before the call.
    return AppBuildNumber ? AppBuildNumber() : BuildConfig::BuildNumber;
}

std::string CommonDB::LocalPath() {
    return engine::Paths::PersistentDataPath().string() + "/commondb.dat";
}

std::string CommonDB::LocalDicPath() {
    // The {0} is returned as it stands, so this is a pattern to fill in and not yet a usable path.
    return engine::Paths::PersistentDataPath().string() + "/Dic{0}.txt";
}

// LoadNotes grows until the next LoadInfo or ResetToBuiltIns clears it.
void CommonDB::Note(std::string_view message) {
    engine::Log::Warning(message);
    LoadNotes.emplace_back(message);
}

// Position is the bike UID, so "Kawasaki300" is UID 2. The spellings have to match the document's
// section names exactly, including "Aprilla", or the lookup finds no section.
const std::array<std::string_view, 13>& CommonDB::BikeSectionNames() {
    static constexpr std::array<std::string_view, 13> names = {
        "Suzuki",   "Ducati",   "Kawasaki300", "Kawasaki600", "KawasakiH2", "BMW",     "Agusta",
        "Honda300", "Honda600", "Honda1000",   "Aprilla",     "Yamaha",     "YamahaR1"};
    return names;
}

// The values repeat the initialisers in the class declaration; change both together, or a reset
// will differ from a fresh start.
void CommonDB::ResetToBuiltIns() {
    LoadNotes.clear();
    GameName.clear();
    BundleID.clear();
    MinVersion = RecomandedVersion = ReleaseVersion = 0;

    TelegramChannelID.clear();
    InstagramID.clear();
    TelegramSupportID.clear();
    GiftCode.clear();
    GiftGold = 0;
    GiftChannel.clear();
    MaxInviteCount = 0;
    InviteRedeemGold = 0;

    FillPercentPrice = 0;
    MoneyPerGold = 0;
    AdRewardTime = 0;
    MoneyToXPMultiplyer = TimeToGoldMultiplyer = TimeToGoldBase = TimeToGoldPow = 0;
    VidGoldTime = 0;
    _VidGoldAmount = 0;
    VidOilTime = 0;
    _VidOilAmount = 0;
    MultiplayerOn = MinMultiplayerLevel = MultiplayerTime = 0;
    UnlockGoldPerLevel = 0;
    // The settings with non-zero defaults need their own values here: clearing ChangeEveryLvl to
    // 0, for one, would break its minimum of 1.
    GreenLightSpeed = 500;
    YellowLightSpeed = 200;
    OrangeLightSpeed = 150;
    RedLightSpeed = 100;
    ChangeEveryLvl = 5;
    MaxLevel = 50;

    Experiments.clear();
    PushServiceId.clear();
    ADSystems.clear();
    ExclusiveAd = false;
    ADSystemDelay = 0;
    IntADSystem = ADSystem::None;
    IntADMissionCount = 0;
    InitGoldPerLevel = 10;
    ChangeGoldPerLvl = 1;
    InitADMltplyrPerLevel = 1;
    ChangeADMltplyrPerLevel = 1;

    AdSystemKeys.clear();
    DefaultUserRow.clear();
    TipOfTheDays.clear();
    ExGold2MoneyItems.clear();
    Leagues.clear();
    Missions.clear();
    Bikes.clear();
    DailyRewards.clear();
    WOFSections.clear();
    OnlineMissions.clear();

    MaxSpeedOfAll = 350;
    MaxTorqueOfAll = 80;
    MaxControlOfAll = 50;
    MaxBrakeOfAll = 50;
}
