// motocircuit track check: good files exit 0 with a JSON line each; broken ones exit 2 and say
// what is wrong; usage errors exit 2.
#include "game/cli/TrackCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// What one in-process run leaves behind: the exit code and the text of each stream, kept apart so
// a test can tell a report from a usage error.
struct CommandRun {
    int code;
    std::string out, err;
};

// Calls the command directly with string streams, so no process is started; its standard input is
// empty.
CommandRun Track(const CommandArgs& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunTrackCommand(args, CommandIO{in, out, err});
    return {code, out.str(), err.str()};
}

std::string Shipped(int scene) {
    return std::string(MC_SOURCE_DIR) + "/content/tracks/level" + std::to_string(scene) + ".track";
}

} // namespace

TEST(TrackCommand, ShippedTrackIsGood) {
    const CommandRun r = Track({"check", Shipped(1)});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // Parsing the whole output as one document also proves that a single file gives a single
    // report: a second JSON line would make the parse throw.
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["ok"].get<bool>());
    EXPECT_EQ(j["scene"], 1);
    EXPECT_GE(j["grid_slots"].get<int>(), 20);
    // The tolerance of 54 m is 3% of 1800 m.
    EXPECT_NEAR(j["length_m"].get<double>(), 1800, 54);
}

TEST(TrackCommand, BrokenFilesAreReportedAndFailTheRun) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("mc-track-command-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto bad = dir / "bad.track";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // command reads it.
    std::ofstream(bad) << R"({"format": 1, "name": "x"})";
    // A readable track that is too short and has too few grid slots.
    std::ifstream in(Shipped(1));
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    doc["grid"]["slots"] = 6;
    // Halving x and z but not height brings the lap of about 1800 m down to roughly 900 m.
    for (auto& p : doc["points"]) {
        p["x"] = p["x"].get<double>() * 0.5;
        p["z"] = p["z"].get<double>() * 0.5;
    }
    doc["start"] = 10;
    doc["checkpoints"] = {0};
    doc["scenery"] = nlohmann::json::array();
    doc["intro"] = {{{"time", 0}, {"at", 10}, {"lookAt", 0}}};
    const auto small = dir / "small.track";
    std::ofstream(small) << doc.dump();

    const CommandRun r = Track({"check", Shipped(2), bad.string(), small.string()});
    // One bad file is enough for exit code 2, yet the good file before it and the small one after
    // it still get their reports.
    EXPECT_EQ(r.code, 2);
    std::istringstream lines(r.out);
    std::string line;
    std::vector<nlohmann::json> reports;
    while (std::getline(lines, line))
        reports.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0]["ok"].get<bool>());
    EXPECT_FALSE(reports[1]["ok"].get<bool>());
    EXPECT_NE(reports[1]["error"].get<std::string>().find("bad.track: scene: is missing"), std::string::npos);
    EXPECT_FALSE(reports[2]["ok"].get<bool>());
    // A set, because only the presence of a code matters: repeats and further problems are
    // allowed.
    std::set<std::string> codes;
    for (const auto& p : reports[2]["problems"])
        codes.insert(p["code"].get<std::string>());
    EXPECT_TRUE(codes.count("length_out_of_range")) << reports[2].dump();
    EXPECT_TRUE(codes.count("too_few_grid_slots")) << reports[2].dump();
    std::filesystem::remove_all(dir);
}

TEST(TrackCommand, Usage) {
    struct Case {
        CommandArgs args;
        int code;
        const char* text; // in stdout for help, in stderr otherwise
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: motocircuit track check"},
        {{"check", "--help"}, 0, "usage:"},
        {{}, 2, "missing subcommand"},
        {{"bake"}, 2, "unknown subcommand"},
        {{"check"}, 2, "missing FILE"},
        {{"check", "--fast", "x.track"}, 2, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Track(c.args);
        EXPECT_EQ(r.code, c.code);
        // The exit code picks the stream: 0 means help on stdout, while 2 means an error on
        // stderr.
        EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.text), std::string::npos) << r.out << r.err;
    }
}
