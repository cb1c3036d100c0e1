// The golden races: each must give the stored digest of its whole trace and its result, bit
// for bit, on every processor and build. scripts/golden-races prints the lines anew after a
// change that is meant to change races.
#include "game/mission/HeadlessRace.h"
#include "tools/racetrace/RaceTrace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::map<std::string, std::string> GoldenLines() {
    std::ifstream in(std::string(MC_SOURCE_DIR) + "/tests/tools/racetrace/golden-races.txt");
    std::map<std::string, std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string m, mission, se, seed, l, laps;
        if (s >> m >> mission >> se >> seed >> l >> laps)
            lines[mission + "/" + seed + "/" + laps] = line;
    }
    return lines;
}

class GoldenRacesTest : public testing::TestWithParam<std::size_t> {}; // an index of GoldenRaces()

TEST_P(GoldenRacesTest, RaceIsTheStoredOne) {
    const racetrace::GoldenRace& race = racetrace::GoldenRaces().at(GetParam());
    const auto lines = GoldenLines();
    const std::string key =
        std::to_string(race.mission) + "/" + std::to_string(race.seed) + "/" + std::to_string(race.laps);
    const auto found = lines.find(key);
    const std::string line = racetrace::GoldenLine(race);
    ASSERT_NE(found, lines.end()) << "no golden line for this race; scripts/golden-races prints:\n" << line;
    EXPECT_EQ(line, found->second)
        << "scripts/golden-races prints the lines anew; "
           "motocircuit-racetrace record and compare find the step where runs part";
}

INSTANTIATE_TEST_SUITE_P(Races, GoldenRacesTest,
                         testing::Range<std::size_t>(0, racetrace::GoldenRaces().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             const racetrace::GoldenRace& race = racetrace::GoldenRaces().at(info.param);
                             return "Mission" + std::to_string(race.mission) + "Seed" +
                                    std::to_string(race.seed);
                         });

} // namespace
