// What a bike's class buys on each track: on every built-in track, one race alone for each
// class (C, B, A, S, SS), the same laps and the same seed, the class's representative bike
// ridden by the computer driver. The representative is the bike the class's first campaign
// mission fields, at that mission's level (the first bike of each class at level 0): the
// races differ in nothing but the bike. Prints the best lap's average speed in km/h per track
// and class, each class step's gain in per cent, and how often the bike was put back on the
// road in each race.
// Usage: bench_class_speed [LAPS] [TRACK] (default 3 laps, every track).
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"
#include "game/tracks/BuiltinTracks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The first campaign mission of a class (the lowest UID), or -1.
const CommonDB::MissionData* FirstMissionOfClass(const std::string& klass) {
    for (const CommonDB::MissionData& m : CommonDB::Missions)
        if (m.Class == klass)
            return &m;
    return nullptr;
}

// Any mission on the track: its row only carries the scene; laps and field are set per race.
int MissionOnTrack(int scene) {
    for (const CommonDB::MissionData& m : CommonDB::Missions)
        if (m.SceneNo == scene)
            return m.UID;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int laps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 3;
    const int onlyTrack = argc > 2 ? std::atoi(argv[2]) : 0;
    HeadlessRace::PrepareEnvironment();
    const std::vector<std::string> classes = {"C", "B", "A", "S", "SS"};
    std::printf("best-lap average speed, km/h (%d laps, alone, computer driver)\nbikes:", laps);
    for (const std::string& k : classes) {
        const CommonDB::MissionData* m = FirstMissionOfClass(k);
        if (!m) {
            std::fprintf(stderr, "no mission of class %s\n", k.c_str());
            return 1;
        }
        std::printf(" %s %s (level %d)", k.c_str(),
                    CommonDB::Bikes[static_cast<std::size_t>(m->BotUID)].Name.c_str(), m->BotLevel);
    }
    std::printf("\n%-6s", "track");
    for (const std::string& k : classes)
        std::printf("%9s", k.c_str());
    std::printf("   step gains, %%\n");
    std::vector<double> sums(classes.size(), 0.0);
    int tracks = 0;
    for (int scene = 1; scene <= BuiltinTrackCount; ++scene) {
        if (onlyTrack > 0 && scene != onlyTrack)
            continue;
        std::vector<double> speeds;
        std::string recoveries;
        for (const std::string& klass : classes) {
            const CommonDB::MissionData* m = FirstMissionOfClass(klass);
            HeadlessRaceOptions options;
            options.MissionUID = MissionOnTrack(scene);
            options.SceneNo = scene;
            options.LapCount = laps;
            options.BotCnt = 0;
            options.PlayerBikeUID = m->BotUID;
            options.PlayerLevel = m->BotLevel;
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
        std::fflush(stdout);
        for (std::size_t i = 0; i < speeds.size(); ++i)
            sums[i] += speeds[i];
        ++tracks;
    }
    if (tracks == 0)
        return 1;
    std::printf("%-6s", "mean");
    for (double s : sums)
        std::printf("%9.1f", s / tracks);
    std::printf("  ");
    for (std::size_t i = 1; i < sums.size(); ++i)
        std::printf(" %+5.1f", (sums[i] / sums[i - 1] - 1.0) * 100.0);
    std::printf("\n");
    return 0;
}
