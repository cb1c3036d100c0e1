// Track baking at race-scene load (target: well under 50 ms a track) and the segment lookup
// every bike runs every 10th physics step (a linear scan over the path).
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackBuilder.h"
#include "game/tracks/TrackCheck.h"
#include "game/tracks/TrackReader.h"
#include "game/tracks/Waypoint.h"

#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_ReadAndBake(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BakedTrack t = BakeTrack(LoadBuiltinTrack(scene));
        benchmark::DoNotOptimize(t.road.vertices.data());
    }
}
BENCHMARK(BM_ReadAndBake)->DenseRange(1, BuiltinTrackCount)->Unit(benchmark::kMillisecond);

static void BM_Check(benchmark::State& state) {
    const BakedTrack t = BakeTrack(LoadBuiltinTrack(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckTrack(t).ok());
}
BENCHMARK(BM_Check)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// One lookup from each waypoint's half-way point in turn: on average half the list is scanned.
static void BM_NextWaypoint(benchmark::State& state) {
    engine::World world;
    auto baked =
        std::make_shared<const BakedTrack>(BakeTrack(LoadBuiltinTrack(static_cast<int>(state.range(0)))));
    const TrackScene s = BuildTrack(world, baked);
    world.RunPendingStarts();
    std::size_t i = 0;
    const std::size_t n = baked->waypoints.size();
    for (auto _ : state) {
        const glm::vec3 at = (baked->waypoints[i].position + baked->waypoints[(i + 1) % n].position) * 0.5f;
        Waypoint* cur = nullptr;
        Waypoint* nxt = nullptr;
        s.path->NextWaypoint(at, cur, nxt);
        benchmark::DoNotOptimize(cur);
        i = (i + 1) % n;
    }
    state.counters["waypoints"] = static_cast<double>(n);
}
BENCHMARK(BM_NextWaypoint)->Arg(1)->Arg(8);
