/*
 * Runs the db check command in process on edited copies of a fixture database and checks its exit
 * code and JSON report. Fixture reads the source text, Replace makes one change, File stores the
 * result in the test's own folder, and RunDb captures what the command prints. The first test
 * covers the verdicts and the report's content, the second the command line. Teardown also puts
 * CommonDB back to its built-in data, so that one test's database cannot carry over to the next.
 */
#include "game/cli/Command.h"

#include "game/db/CommonDB.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct DbOutcome {
    int code;
    std::string out;
    std::string err;
};

DbOutcome RunDb(const CommandArgs& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunDbCommand(args, CommandIO{in, out, err});
    return {code, out.str(), err.str()};
}

std::string Fixture() {
    // MC_SOURCE_DIR makes the path independent of the working directory, and binary mode leaves
    // line endings alone, since one of the replaced patterns ends in "\n".
    std::ifstream in(std::filesystem::path(MC_SOURCE_DIR) / "tests/game/db/fixtures/CommonDB.full.info",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes only the first match. A pattern that is gone from the fixture fails the test, since
// otherwise the unchanged text would be checked as if it were broken.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not stop the function, and replace throws when given npos as its position.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class DbCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mc_db_cmd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        CommonDB::ResetToBuiltIns();
    }
    std::string File(const std::string& name, const std::string& content) {
        std::string path = (dir_ / name).string();
        // The unnamed stream is closed by the end of the statement, so the command reads a
        // complete file.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(DbCommandTest, Check) {
    const std::string good = File("good.info", Fixture());
    // A sixth field on this row is tolerated: the file still passes with exit 0, and the extra
    // field only leads to a note.
    const std::string noted = File("noted.info", Replace(Fixture(), "0,C,10,18,40", "0,C,10,18,40,newer"));
    const std::string broken = File("broken.info", Replace(Fixture(), "Circuit,3,1000", "Circuit,x,1000"));
    // -3000 is a well-formed number, so this row and the next test the range check, not the
    // parsing.
    const std::string negativePrice =
        File("negprice.info", Replace(Fixture(), "False,3000,0.01", "False,-3000,0.01"));
    const std::string negativeWear =
        File("negwear.info", Replace(Fixture(), "False,9000,0.012", "False,9000,-0.012"));
    // The newline in the pattern ties the match to the whole section name, so a longer name with
    // the same start is left alone.
    const std::string noBike = File("nobike.info", Replace(Fixture(), "#YamahaR1\n", "#YamahaR2\n"));
    // Exit 0 means accepted, 1 too old and 2 an error. Too old is kept apart from an error: ok is
    // false, yet error stays null. The fixture's MinVersion is 90, so builds 90 and 89 test both
    // sides of the limit.
    const struct {
        const char* label;
        CommandArgs args;
        int exit;
        bool ok;
        bool tooOld;
        std::string error; // a part of the message; empty: null
    } cases[] = {
        {"good", {"check", good}, 0, true, false, ""},
        {"good with build after file", {"check", good, "--build", "90"}, 0, true, false, ""},
        {"too old", {"check", "--build", "89", good}, 1, false, true, ""},
        {"broken",
         {"check", broken},
         2,
         false,
         false,
         "Missions row 0 column 14 (LapCount): 'x' is not an integer"},
        {"negative price",
         {"check", negativePrice},
         2,
         false,
         false,
         "Bikes row 0 (BuyPrice): -3000 is negative"},
        {"negative wear",
         {"check", negativeWear},
         2,
         false,
         false,
         "Bikes row 1 (TyrePerKM): -0.012 is negative"},
        {"missing bike section", {"check", noBike}, 2, false, false, "Section: YamahaR1 Not Founded!"},
        {"missing file", {"check", (dir_ / "none.info").string()}, 2, false, false, "cannot read"},
        {"folder", {"check", dir_.string()}, 2, false, false, "cannot read"},
        {"notes", {"check", noted}, 0, true, false, ""},
    };
    for (const auto& c : cases) {
        // Adds the row's label to each failure in this pass of the loop, as several checks below
        // have no message of their own.
        SCOPED_TRACE(c.label);
        const DbOutcome result = RunDb(c.args);
        EXPECT_EQ(result.code, c.exit) << result.err;
        // The report is expected on stdout for failures too, even when the file cannot be read;
        // parse throws if the output is not JSON.
        const auto report = nlohmann::ordered_json::parse(result.out);
        EXPECT_EQ(report["ok"], c.ok);
        EXPECT_EQ(report["too_old"], c.tooOld);
        if (c.error.empty()) {
            EXPECT_TRUE(report["error"].is_null());
        } else {
            EXPECT_NE(report["error"].get<std::string>().find(c.error), std::string::npos) << report["error"];
        }
        // These three keep their type when loading fails, so a reader of the report need not test
        // for null first.
        ASSERT_TRUE(report["notes"].is_array());
        ASSERT_TRUE(report["counts"].is_object());
        ASSERT_TRUE(report["constants"].is_object());
    }

    const auto report = nlohmann::ordered_json::parse(RunDb({"check", good}).out);
    std::vector<std::string> keys;
    // ordered_json yields keys in the order they were written, so the comparison below pins their
    // order as well as their names.
    for (const auto& [key, value] : report.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "too_old", "error", "notes", "counts", "constants"}));
    EXPECT_EQ(report["counts"],
              nlohmann::ordered_json::parse(R"({"Experiments":2,"AdSystemKeys":2,"TipOfTheDays":2,
        "ExGold2MoneyItems":2,"Leagues":2,"Missions":3,"Bikes":3,"DailyRewards":2,"WOFSections":3,"OnlineMissions":2})"));
    const auto& constants = report["constants"];
    EXPECT_EQ(constants["GameName"], "Fixture Racer"); // kept as written
    EXPECT_EQ(constants["MinVersion"], 90);
    EXPECT_EQ(constants["GiftGold"], 25);
    // 0.25 and 450.5 are exact in binary, so plain equality holds whether the value passed through
    // a float or a double.
    EXPECT_EQ(constants["FillPercentPrice"], 0.25);
    EXPECT_EQ(constants["GreenLightSpeed"], 450.5);
    EXPECT_EQ(constants["_VidGoldAmount"], 7);
    EXPECT_EQ(constants["ADSystems"], nlohmann::ordered_json::parse(R"(["Mediation","AdMob"])"));
    EXPECT_EQ(constants["ExclusiveAd"], false);
    EXPECT_EQ(constants["IntADSystem"], "Mediation");
    EXPECT_EQ(constants["ChangeADMltplyrPerLevel"], 1.0);
    EXPECT_EQ(constants["DefaultUserRow"], "Fixture Rider,0,1000,20,0");

    // A build above the release version reads the pre-release ad set-up.
    const auto newer = nlohmann::ordered_json::parse(RunDb({"check", good, "--build", "101"}).out);
    // The same file gives "Mediation" and "AdMob" above, without --build, so the build number
    // alone changes the result.
    EXPECT_EQ(newer["constants"]["ADSystems"], nlohmann::ordered_json::parse(R"(["HouseAds"])"));

    const auto notes = nlohmann::ordered_json::parse(RunDb({"check", noted}).out);
    EXPECT_EQ(notes["notes"], nlohmann::ordered_json::parse(R"(["OnlineMission: Newer Version on Server"])"));
}

TEST_F(DbCommandTest, Usage) {
    // No file is created for these names, because the arguments are expected to be refused before
    // a file matters. Help works without a FILE, and "1.5" must be rejected, not cut down to 1.
    const struct {
        CommandArgs args;
        int exit;
        const char* errHas; // nullptr: usage on stdout
    } cases[] = {
        {{"--help"}, 0, nullptr},
        {{"check", "--help"}, 0, nullptr},
        {{}, 2, "missing action"},
        {{"load", "x"}, 2, "unknown action"},
        {{"check"}, 2, "needs a FILE"},
        {{"check", "a", "b"}, 2, "one FILE"},
        {{"check", "a", "--build"}, 2, "--build needs"},
        {{"check", "a", "--build", "1.5"}, 2, "not a build number"},
    };
    for (const auto& c : cases) {
        const DbOutcome result = RunDb(c.args);
        EXPECT_EQ(result.code, c.exit);
        if (!c.errHas) {
            EXPECT_NE(result.out.find("usage: motocircuit db check FILE"), std::string::npos);
        } else {
            EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
            // After a mistake the usage text goes to stderr along with the message, while
            // requested help goes to stdout.
            EXPECT_NE(result.err.find("usage:"), std::string::npos);
        }
    }
}

} // namespace
