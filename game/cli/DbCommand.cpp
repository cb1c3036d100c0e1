// motocircuit db check FILE [--build N]: loads a game database document the
// way the game does and reports what it found as one JSON object, so content
// authors and CI can check a document before it is served.
#include "game/cli/Command.h"

#include "BuildConfig.h"
#include "engine/core/Log.h"
#include "game/db/CommonDB.h"
#include "game/db/DBRow.h"
#include "game/lang/GameDic.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

// Printed to standard output for --help and to the error stream by BadUsage. It names the report's
// keys and the exit codes, so it has to change together with Check.
constexpr const char* Usage =
    "usage: motocircuit db check FILE [--build N]\n"
    "Loads the game database document FILE as the game would, for an app with build number N\n"
    "(default: this build's number), checks the 13 per-bike upgrade sections, and prints one JSON\n"
    "object: ok, too_old, error, notes (forward-compatibility notes), counts (rows per table) and\n"
    "constants (every loaded constant). Texts are kept as written (no dictionary).\n"
    "Exit 0 when everything loaded, 1 when the app is too old for the document, 2 on an error.\n";

int BadUsage(CommandIO& io, const std::string& message) {
    io.err << "db: " << message << "\n" << Usage;
    return ExitCode::Error;
}

// Floats are written through their shortest decimal form so that 0.05f shows as 0.05.
double JsonFloat(float value) {
    // Widening the float directly would expose its binary rounding, 0.05f becoming
    // 0.05000000074505806. Its shortest digits, read back as a double, give the double nearest to
    // 0.05 instead, which the JSON writer prints short.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return value;
    double out = value;
    std::from_chars(buffer, end, out);
    return out;
}

// Reads the static tables, so the numbers are those of the moment it is called: Check calls it
// after the load attempt, whether that succeeded or not. The ordered JSON type keeps the keys in
// the order written here.
nlohmann::ordered_json Counts() {
    nlohmann::ordered_json counts;
    counts["Experiments"] = CommonDB::Experiments.size();
    counts["AdSystemKeys"] = CommonDB::AdSystemKeys.size();
    counts["TipOfTheDays"] = CommonDB::TipOfTheDays.size();
    counts["ExGold2MoneyItems"] = CommonDB::ExGold2MoneyItems.size();
    counts["Leagues"] = CommonDB::Leagues.size();
    counts["Missions"] = CommonDB::Missions.size();
    counts["Bikes"] = CommonDB::Bikes.size();
    counts["DailyRewards"] = CommonDB::DailyRewards.size();
    counts["WOFSections"] = CommonDB::WOFSections.size();
    counts["OnlineMissions"] = CommonDB::OnlineMissions.size();
    return counts;
}

// Copies the constants as they stand after the load attempt. Keys repeat the member names, floats
// go through JsonFloat and enum values are written by name. The list is kept by hand, so a new
// constant shows up in the report only once it has a line here.
nlohmann::ordered_json Constants() {
    using DB = CommonDB;
    nlohmann::ordered_json c;
    c["GameName"] = DB::GameName;
    c["BundleID"] = DB::BundleID;
    c["MinVersion"] = DB::MinVersion;
    c["RecomandedVersion"] = DB::RecomandedVersion;
    c["ReleaseVersion"] = DB::ReleaseVersion;
    c["TelegramChannelID"] = DB::TelegramChannelID;
    c["InstagramID"] = DB::InstagramID;
    c["TelegramSupportID"] = DB::TelegramSupportID;
    c["GiftCode"] = DB::GiftCode;
    c["GiftGold"] = DB::GiftGold.Get();
    c["GiftChannel"] = DB::GiftChannel;
    c["MaxInviteCount"] = DB::MaxInviteCount;
    c["InviteRedeemGold"] = DB::InviteRedeemGold.Get();
    c["FillPercentPrice"] = JsonFloat(DB::FillPercentPrice);
    c["MoneyPerGold"] = DB::MoneyPerGold.Get();
    c["AdRewardTime"] = DB::AdRewardTime.Get();
    c["MoneyToXPMultiplyer"] = JsonFloat(DB::MoneyToXPMultiplyer);
    c["TimeToGoldMultiplyer"] = JsonFloat(DB::TimeToGoldMultiplyer);
    c["TimeToGoldBase"] = JsonFloat(DB::TimeToGoldBase);
    c["TimeToGoldPow"] = JsonFloat(DB::TimeToGoldPow);
    c["VidGoldTime"] = DB::VidGoldTime.Get();
    c["_VidGoldAmount"] = DB::_VidGoldAmount.Get();
    c["VidOilTime"] = DB::VidOilTime.Get();
    c["_VidOilAmount"] = DB::_VidOilAmount.Get();
    c["MultiplayerOn"] = DB::MultiplayerOn;
    c["MinMultiplayerLevel"] = DB::MinMultiplayerLevel;
    c["MultiplayerTime"] = DB::MultiplayerTime;
    c["UnlockGoldPerLevel"] = DB::UnlockGoldPerLevel.Get();
    c["GreenLightSpeed"] = JsonFloat(DB::GreenLightSpeed);
    c["YellowLightSpeed"] = JsonFloat(DB::YellowLightSpeed);
    c["OrangeLightSpeed"] = JsonFloat(DB::OrangeLightSpeed);
    c["RedLightSpeed"] = JsonFloat(DB::RedLightSpeed);
    c["ChangeEveryLvl"] = DB::ChangeEveryLvl.Get();
    c["MaxLevel"] = DB::MaxLevel.Get();
    c["PushServiceId"] = DB::PushServiceId;
    // Made an array explicitly, so that an empty ADSystems prints as [] and not as null.
    nlohmann::ordered_json systems = nlohmann::ordered_json::array();
    for (ADSystem system : DB::ADSystems)
        systems.push_back(std::string(ADSystemName(system)));
    c["ADSystems"] = std::move(systems);
    c["ExclusiveAd"] = DB::ExclusiveAd;
    c["ADSystemDelay"] = JsonFloat(DB::ADSystemDelay);
    c["IntADSystem"] = std::string(ADSystemName(DB::IntADSystem));
    c["IntADMissionCount"] = DB::IntADMissionCount;
    c["InitGoldPerLevel"] = DB::InitGoldPerLevel.Get();
    c["ChangeGoldPerLvl"] = JsonFloat(DB::ChangeGoldPerLvl.Get());
    c["InitADMltplyrPerLevel"] = JsonFloat(DB::InitADMltplyrPerLevel.Get());
    c["ChangeADMltplyrPerLevel"] = JsonFloat(DB::ChangeADMltplyrPerLevel.Get());
    c["DefaultUserRow"] = DB::DefaultUserRow;
    return c;
}

// Puts back, on leaving, the process-wide state the check changes.
class CheckScope {
public:
    // The old values are taken over in the initialisers, before the body installs the check's own.
    // A moved-from std::function has no specified content, which is why the body assigns each of
    // the three again.
    explicit CheckScope(int build)
        : m_lang(GameDic::Lang), m_build(std::move(CommonDB::AppBuildNumber)),
          m_forceUpgrade(std::move(CommonDB::OnForceUpgrade)), m_debug(std::move(CommonDB::OnDebugSwitches)),
          m_sink(engine::Log::SetSink({})) {
        // Points into this object, so the pointer is good only while the scope lives; the
        // destructor puts the old one back before m_emptyLang is destroyed.
        GameDic::Lang = &m_emptyLang; // no translations: texts stay as written
        CommonDB::AppBuildNumber = [build] { return build; };
        // With both callbacks empty, loading a document here cannot reach the handlers the game
        // installed.
        CommonDB::OnForceUpgrade = nullptr;
        CommonDB::OnDebugSwitches = nullptr;
    }
    // Runs on an exception too, so a load that throws past Check still leaves the language,
    // callbacks and log sink as they were. The loaded tables and constants are not part of this
    // and stay in CommonDB.
    ~CheckScope() {
        engine::Log::SetSink(std::move(m_sink));
        CommonDB::OnDebugSwitches = std::move(m_debug);
        CommonDB::OnForceUpgrade = std::move(m_forceUpgrade);
        CommonDB::AppBuildNumber = std::move(m_build);
        GameDic::Lang = m_lang;
    }
    // A copy would put the saved state back a second time, and GameDic::Lang would still point
    // into the first object.
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

private:
    GameLang m_emptyLang;
    GameLang* m_lang;
    std::function<int()> m_build;
    std::function<void()> m_forceUpgrade, m_debug;
    engine::Log::Sink m_sink;
};

// Amounts a loaded document must not hold below zero: a negative price pays the player, a
// negative wear repairs the bike by riding, a negative reward takes away. The first found.
std::string NegativeAmount() {
    using DB = CommonDB;
    // Takes the value as a double so that whole and fractional columns share one message. Rows
    // count from 0: a BuyPrice of -5 in the first bike gives "Bikes row 0 (BuyPrice): -5 is
    // negative".
    auto where = [](const char* table, int row, const char* column, double value) {
        std::ostringstream text;
        text << table << " row " << row << " (" << column << "): " << value << " is negative";
        return text.str();
    };
    for (std::size_t i = 0; i < DB::Bikes.size(); ++i) {
        const auto& b = DB::Bikes[i];
        const int row = static_cast<int>(i);
        if (b.BuyPrice < 0)
            return where("Bikes", row, "BuyPrice", b.BuyPrice);
        if (b.TyrePerKM < 0)
            return where("Bikes", row, "TyrePerKM", b.TyrePerKM);
        if (b.EnginePerKM < 0)
            return where("Bikes", row, "EnginePerKM", b.EnginePerKM);
        // Pointers spare copying the four price lists into the braces. A hit in whichever list is
        // reported under the same label, "upgrade price".
        for (const auto* prices : {&b.SpeedPrice, &b.TorquePrice, &b.ControlPrice, &b.BrakePrice})
            for (int price : *prices)
                if (price < 0)
                    return where("Bikes", row, "upgrade price", price);
    }
    for (std::size_t i = 0; i < DB::Missions.size(); ++i) {
        const auto& m = DB::Missions[i];
        const int row = static_cast<int>(i);
        if (m.Prize < 0)
            return where("Missions", row, "Prize", m.Prize);
        if (m.PrizeAgain < 0)
            return where("Missions", row, "PrizeAgain", m.PrizeAgain);
        if (m.Score < 0)
            return where("Missions", row, "Score", m.Score);
    }
    for (std::size_t i = 0; i < DB::DailyRewards.size(); ++i)
        if (DB::DailyRewards[i].Prize < 0)
            return where("Daily Reward", static_cast<int>(i), "Prize", DB::DailyRewards[i].Prize);
    for (std::size_t i = 0; i < DB::WOFSections.size(); ++i)
        if (DB::WOFSections[i].Amount < 0)
            return where("Wheel Of Fortune", static_cast<int>(i), "Amount", DB::WOFSections[i].Amount);
    // Three columns share one test and one message, which shows the lowest: Cost 100, PrizeGold -5
    // and PrizeScore -20 report -20.
    for (std::size_t i = 0; i < DB::OnlineMissions.size(); ++i) {
        const auto& o = DB::OnlineMissions[i];
        if (o.Cost < 0 || o.PrizeGold < 0 || o.PrizeScore < 0)
            return where("Online Missions", static_cast<int>(i), "Cost or prize",
                         std::min({o.Cost, o.PrizeGold, o.PrizeScore}));
    }
    for (std::size_t i = 0; i < DB::Leagues.size(); ++i)
        if (DB::Leagues[i].PrizeMoney.Get() < 0)
            return where("Leagues", static_cast<int>(i), "PrizeMoney", DB::Leagues[i].PrizeMoney.Get());
    // Empty means that nothing was below zero; zero itself passes. Check uses the text directly as
    // its error.
    return {};
}

// Ends in one of three ways: an error text (exit 2), too old (exit 1) or ok (exit 0). An
// unreadable file or a CommonDBError still gives a full report, with the counts and constants as
// they stood at that point.
int Check(const std::string& file, int build, CommandIO& io) {
    nlohmann::ordered_json report;
    bool ok = false, tooOld = false;
    std::string error;
    {
        // Has to come before the load, which is to see the requested build number and the empty
        // dictionary. The block ends before the report is printed, so the process state is back by
        // then.
        CheckScope scope(build);
        // Starting from the built-ins keeps the values of an earlier load out of the report, even
        // when the file cannot be read.
        CommonDB::ResetToBuiltIns();
        std::error_code fileError;
        std::ifstream in;
        // A folder can open as a stream on some systems, so only regular files are opened; a
        // missing path, a folder or a pipe leaves the stream closed and ends as "cannot read". The
        // error_code overload reports a failed lookup without throwing.
        if (std::filesystem::is_regular_file(file, fileError))
            in.open(file, std::ios::binary);
        std::stringstream text;
        if (in.is_open())
            text << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            error = "cannot read " + file;
        } else {
            try {
                // Too old is an answer and not an error: `error` stays empty, `ok` stays false,
                // and the sections and amounts are not looked at.
                tooOld = !CommonDB::LoadInfo(text.str());
                if (!tooOld) {
                    // The results are dropped; what matters is whether a lookup raises
                    // CommonDBError, which the catch below turns into the report's error.
                    for (std::string_view name : CommonDB::BikeSectionNames())
                        CommonDB::FindBikeIGDB(name);
                    error = NegativeAmount();
                    ok = error.empty();
                }
            } catch (const CommonDBError& e) {
                error = e.what();
            }
        }
        report["ok"] = ok;
        report["too_old"] = tooOld;
        // JSON null, not an empty text, stands for no error. Both branches are spelled as JSON
        // values because the conditional needs one common type.
        report["error"] = error.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(error);
        report["notes"] = CommonDB::LoadNotes;
        report["counts"] = Counts();
        report["constants"] = Constants();
    }
    // Invalid UTF-8 in a broken document must not stop the report.
    io.out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // An error and too old exclude each other, since nothing after a too-old answer can set
    // `error`.
    if (!error.empty())
        return ExitCode::Error;
    return tooOld ? ExitCode::Negative : ExitCode::Ok;
}

} // namespace

// Reads the words from left to right and stops at the first problem, so --help counts only if
// nothing before it was wrong. Nothing is loaded until all words have been accepted.
int RunDbCommand(const CommandArgs& args, CommandIO io) {
    if (args.empty())
        return BadUsage(io, "missing action (check)");
    if (args[0] == "--help" || args[0] == "-h") {
        io.out << Usage;
        return ExitCode::Ok;
    }
    if (args[0] != "check")
        return BadUsage(io, "unknown action \"" + args[0] + "\" (expected check)");

    std::string file;
    // Stays at this build's own number unless --build replaces it; if --build is given twice, the
    // last one counts.
    int build = BuildConfig::BuildNumber;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        }
        if (word == "--build") {
            if (i + 1 >= args.size())
                return BadUsage(io, "--build needs a build number");
            // Stepping past the number keeps it from being taken for FILE. Whatever follows
            // --build is used as its value, so "--build --help" is reported as a bad number.
            const std::string& number = args[++i];
            if (!DBParseInt(number, build))
                return BadUsage(io, "\"" + number + "\" is not a build number (an integer)");
            continue;
        }
        // Words that are not known options count as file names: "check --bild 7" takes "--bild" as
        // FILE and then complains about "7".
        if (!file.empty())
            return BadUsage(io, "check takes one FILE, got \"" + file + "\" and \"" + word + "\"");
        file = word;
    }
    if (file.empty())
        return BadUsage(io, "check needs a FILE");
    return Check(file, build, io);
}
