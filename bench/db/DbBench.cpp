// Loading the game database as the game does at start: LoadInfo on the
// built-in document (sixteen section lookups) and the thirteen per-bike
// lookups of the profile finalisation. Target: under 2 ms for the whole.
#include "engine/core/Log.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The built-in document, or the complete test fixture when it is not there.
const std::string& Document() {
    static const std::string text = [] {
        const std::filesystem::path root(MC_SOURCE_DIR);
        std::filesystem::path path = root / "content/db/CommonDB.info";
        if (!std::filesystem::exists(path))
            path = root / "tests/game/db/fixtures/CommonDB.full.info";
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }();
    return text;
}

struct Quiet {
    Quiet() : previous(engine::Log::SetSink({})) { GameDic::Lang = &lang; }
    ~Quiet() {
        engine::Log::SetSink(std::move(previous));
        GameDic::Lang = nullptr;
    }
    GameLang lang;
    engine::Log::Sink previous;
};

void BM_LoadInfoAndBikeTables(benchmark::State& state) {
    Quiet quiet;
    const std::string& doc = Document();
    for (auto _ : state) {
        if (!CommonDB::LoadInfo(doc)) {
            state.SkipWithError("the document is too new for this build");
            break;
        }
        for (std::string_view name : CommonDB::BikeSectionNames()) {
            BikeIGDB bike = CommonDB::FindBikeIGDB(name);
            benchmark::DoNotOptimize(bike);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(doc.size()));
}
BENCHMARK(BM_LoadInfoAndBikeTables)->Unit(benchmark::kMicrosecond);

void BM_LoadInfo(benchmark::State& state) {
    Quiet quiet;
    const std::string& doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonDB::LoadInfo(doc));
}
BENCHMARK(BM_LoadInfo)->Unit(benchmark::kMicrosecond);

void BM_FindBikeIGDB(benchmark::State& state) {
    Quiet quiet;
    CommonDB::LoadInfo(Document());
    for (auto _ : state) {
        BikeIGDB bike = CommonDB::FindBikeIGDB("YamahaR1"); // the last section: a walk of the whole text
        benchmark::DoNotOptimize(bike);
    }
}
BENCHMARK(BM_FindBikeIGDB)->Unit(benchmark::kMicrosecond);

} // namespace
