// motocircuit race: the JSON object, determinism by seed, and bad usage.
#include "game/cli/RaceCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

struct RaceRun {
    int code;
    std::string out, err;
};

// Runs the command in-process on string streams, with empty input. `args` holds only the options,
// without the program's name or the word `race`.
RaceRun Race(const CommandArgs& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunRaceCommand(args, CommandIO{in, out, err});
    return {code, out.str(), err.str()};
}

} // namespace

TEST(RaceCommand, PrintsTheRaceAsOneJsonObjectAndRepeatsItByteForByte) {
    const CommandArgs args = {"--mission",   "0",      "--headless", "--seed", "1",
                              "--autopilot", "--json", "--laps",     "1"};
    const RaceRun a = Race(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 1) << "one line";
    const auto j = nlohmann::ordered_json::parse(a.out);
    // `ordered_json` keeps the keys as they were written, so this comparison fixes their order as
    // well as their names.
    std::vector<std::string> keys;
    for (const auto& item : j.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"mission", "seed", "finished", "total_time", "lap_times",
                                              "final_place", "bikes"}));
    EXPECT_EQ(j["mission"], 0);
    EXPECT_EQ(j["seed"], 1);
    EXPECT_TRUE(j["finished"].get<bool>());
    ASSERT_EQ(j["lap_times"].size(), 1u);
    // With a single lap, its time and the total are the same figure; the tolerance lets them
    // differ by one thousandth, as 61.234 and 61.235 would, but not by two.
    EXPECT_NEAR(j["lap_times"][0].get<double>(), j["total_time"].get<double>(), 0.0011)
        << "the laps add up to the race time";
    ASSERT_EQ(j["bikes"].size(), 3u) << "the player and the row's two computer bikes";
    std::vector<int> places;
    for (const auto& b : j["bikes"]) {
        std::vector<std::string> bikeKeys;
        for (const auto& item : b.items())
            bikeKeys.push_back(item.key());
        EXPECT_EQ(bikeKeys, (std::vector<std::string>{"name", "bike_uid", "place", "laps", "distance_km",
                                                      "top_speed", "recoveries", "finish_time"}));
        EXPECT_EQ(b["laps"], 1);
        EXPECT_GT(b["top_speed"].get<double>(), 30.0);
        places.push_back(b["place"]);
    }
    // The player is the first bike. Compare before the sort below, which loses track of whose
    // place is whose.
    EXPECT_EQ(places[0], j["final_place"].get<int>());
    std::sort(places.begin(), places.end());
    // Sorted places of exactly 1, 2, 3 rule out ties and gaps.
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(Race(args).out, a.out) << "the same seed gives the same output";
    CommandArgs other = args;
    // Index 4 is the value after `--seed`; adding options before it in `args` would shift it.
    other[4] = "2";
    EXPECT_NE(Race(other).out, a.out) << "another seed, another race";
}

TEST(RaceCommand, WithoutAutopilotThePlayerRunsOutOfTime) {
    // No `--json` here, yet the output is still parsed as JSON. Reaching the time limit is a
    // normal result: the exit code is 0, "finished" is false and the player still gets a place.
    const RaceRun r = Race({"--mission", "0", "--headless", "--max-seconds", "30"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::ordered_json::parse(r.out);
    EXPECT_FALSE(j["finished"].get<bool>());
    EXPECT_NEAR(j["total_time"].get<double>(), 30.0, 0.05);
    EXPECT_GE(j["final_place"].get<int>(), 1);
    EXPECT_GT(j["bikes"][0]["distance_km"].get<double>(), 0.0) << "full throttle moved it";
}

TEST(RaceCommand, BadUsageIsAnError) {
    // The uncommented rows give a level, a lap count and a bike number that are not accepted, and
    // an option that does not exist.
    const std::vector<CommandArgs> cases = {
        {"--headless"},                                   // no mission
        {"--mission", "0", "--screenshot-at", "1=a.png"}, // screenshots need --headless
        {"--mission", "x", "--headless"},                 // not a number
        {"--mission", "999", "--headless"},               // no such mission
        {"--mission", "0", "--headless", "--seed", "-1"}, // seeds are unsigned
        {"--mission", "0", "--headless", "--level", "6"},
        {"--mission", "0", "--headless", "--laps", "0"},
        {"--mission", "0", "--headless", "--bike", "99"},
        {"--mission", "0", "--headless", "--wings"},
    };
    for (const CommandArgs& args : cases) {
        const RaceRun r = Race(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
        // Errors go to the error stream alone, so a script reading standard output gets no partial
        // JSON.
        EXPECT_TRUE(r.out.empty());
    }
    // Help succeeds even though no mission is given, which is otherwise an error.
    EXPECT_EQ(Race({"--help"}).code, 0);
}
