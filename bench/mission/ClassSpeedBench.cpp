// What a bike's class buys on each track: for every built-in track and every class (C, B, A,
// S, SS), one race of a mission of that class on that track, the player's bike (the class's
// computer bike type at the mission's level) ridden by the computer driver. Prints the best
// lap's average speed in km/h per track and class, each class step's gain in per cent, and
// how often the player's bike was put back on the road in each race.
// Usage: bench_class_speed [LAPS] (default 3).
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"
#include "game/tracks/BuiltinTracks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int MissionOfClass(const std::string& klass, int scene) {
    int first = -1;
    for (const CommonDB::MissionData& m : CommonDB::Missions) {
        if (m.Class != klass)
            continue;
        if (m.SceneNo == scene)
            return m.UID;
        if (first < 0)
            first = m.UID;
    }
    return first;
}

} // namespace

int main(int argc, char** argv) {
    const int laps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 3;
    HeadlessRace::PrepareEnvironment();
    const std::vector<std::string> classes = {"C", "B", "A", "S", "SS"};
    std::printf("best-lap average speed, km/h (%d laps, computer driver)\n", laps);
    std::printf("%-6s", "track");
    for (const std::string& k : classes)
        std::printf("%9s", k.c_str());
    std::printf("   step gains, %%\n");
    std::vector<double> sums(classes.size(), 0.0);
    int tracks = 0;
    for (int scene = 1; scene <= BuiltinTrackCount; ++scene) {
        std::vector<double> speeds;
        std::string recoveries;
        for (const std::string& klass : classes) {
            HeadlessRaceOptions options;
            options.MissionUID = MissionOfClass(klass, scene);
            options.SceneNo = scene;
            options.LapCount = laps;
            options.Autopilot = true;
            options.UntilAllFinished = false;
            options.Seed = 500 + static_cast<std::uint64_t>(scene);
            HeadlessRace race(options);
            const HeadlessRaceResult r = race.Run();
            float best = 0;
            for (std::size_t i = 1; i < r.LapTimes.size(); ++i) // the first lap starts standing
                if (r.LapTimes[i] > 0 && (best == 0 || r.LapTimes[i] < best))
                    best = r.LapTimes[i];
            speeds.push_back(best > 0 ? r.TrackLengthM / best * 3.6 : 0.0);
            recoveries += " " + std::to_string(r.Bikes.empty() ? 0 : r.Bikes.front().Recoveries);
        }
        std::printf("%-6d", scene);
        for (double s : speeds)
            std::printf("%9.1f", s);
        std::printf("  ");
        for (std::size_t i = 1; i < speeds.size(); ++i)
            std::printf(" %+5.1f", speeds[i - 1] > 0 ? (speeds[i] / speeds[i - 1] - 1.0) * 100.0 : 0.0);
        std::printf("   put back:%s\n", recoveries.c_str());
        for (std::size_t i = 0; i < speeds.size(); ++i)
            sums[i] += speeds[i];
        ++tracks;
    }
    std::printf("%-6s", "mean");
    for (double s : sums)
        std::printf("%9.1f", s / tracks);
    std::printf("  ");
    for (std::size_t i = 1; i < sums.size(); ++i)
        std::printf(" %+5.1f", (sums[i] / sums[i - 1] - 1.0) * 100.0);
    std::printf("\n");
    return 0;
}
