// The race simulation's speed: simulated seconds per wall-clock second on one core, for a
// 6-bike race (the player and 5 computer bikes) and a 20-bike race, both on the longest track,
// every bike on the computer driver. Each iteration steps one simulated second (50 physics
// steps); a race that ends is replaced by a fresh one outside the timing.
#include "bench/BenchTime.h"
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/RaceScenes.h"
#include "game/tracks/BakedTrack.h"
#include "game/tracks/BuiltinTracks.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int LongestTrack() {
    int best = 1;
    for (int scene = 1; scene <= BuiltinTrackCount; ++scene)
        if (BakedRaceTrack(scene)->length > BakedRaceTrack(best)->length)
            best = scene;
    return best;
}

std::unique_ptr<HeadlessRace> NewRace(int bikes, int scene) {
    HeadlessRaceOptions options;
    options.MissionUID = 37; // a class S championship race
    options.SceneNo = scene;
    options.BotCnt = bikes - 1;
    options.LapCount = 50; // never ends within a benchmark run
    options.Autopilot = true;
    options.MaxSeconds = 1e6;
    auto race = std::make_unique<HeadlessRace>(options);
    race->Start();
    return race;
}

void BM_Race(benchmark::State& state) {
    const int bikes = static_cast<int>(state.range(0));
    HeadlessRace::PrepareEnvironment();
    const int scene = LongestTrack();
    std::unique_ptr<HeadlessRace> race = NewRace(bikes, scene);
    double simulated = 0;
    const double frame = 0.02;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            if (!race->StepFrame()) {
                state.PauseTiming();
                race = NewRace(bikes, scene);
                state.ResumeTiming();
            }
        }
        simulated += 50 * frame;
    }
    state.counters["bikes"] = bikes;
    state.counters["track"] = scene;
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Race)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(5.0));
