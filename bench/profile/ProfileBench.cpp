// One save of a realistic profile (document refresh, encipher, and the prefs
// flush to a real file) and one load (decipher, parse, read back).
#include "common/Cipher.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/profile/GameClient.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Times saving and loading of a filled-in profile against a real prefs file in a temporary folder.
// World sets up the global state the profile code uses (prefs, pass phrase, database defaults,
// language), fills one client and saves it once. TheWorld creates it on first use and the
// benchmarks share it, so changes made by one are still there for the next. The load benchmark
// reads back whatever was saved last.
struct World {
    World() {
        // The process id keeps runs at the same time out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("mc-bench-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::Prefs::Open(folder / "prefs.json");
        common::Cipher::SetPassPhrase("bench pass phrase");
        // No database is loaded here, so these values are set by hand.
        CommonDB::DefaultUserRow = "Rider,0,500,20,0";
        CommonDB::AdRewardTime = 600;
        CommonDB::VidOilTime = 300;
        CommonDB::VidGoldTime = 900;
        lang.DBTexts = {{"Rider", "Racer"}};
        // Points at a member of this object, which is why the destructor clears it.
        GameDic::Lang = &lang;
        engine::Random::Seed(1);
        GameClient::DefaultClient.reset();
        GameClient::SetMainId("5f1d2c3b4a5968778695a4b3");

        client = std::make_unique<GameClient>(false);
        client->name = "Ali";
        client->gold = 1250;
        client->money = 98765;
        client->trophy = 4100;
        client->milage = 3812.75f;
        client->bike_id = 9;
        // The list includes bike 9, the one selected above. The remainders keep levels within 0 to
        // 5 and vary them: bike 9 gets 3, 4, 5 and 0.
        for (int uid : {0, 3, 5, 7, 9, 12}) {
            ClientBike& bike = client->bikes_data[static_cast<std::size_t>(uid)];
            bike.HasBike = 1;
            bike.LvSpeed = uid % 6;
            bike.LvTorque = (uid + 1) % 6;
            bike.LvControl = (uid + 2) % 6;
            bike.LvBrake = (uid + 3) % 6;
            bike.Milage = 312.4f + static_cast<float>(uid) * 17.3f;
            bike.PrcEngine = 0.63f;
            bike.PrcTyre = 0.81f;
            bike.BikeColor = uid % 4;
        }
        for (int uid = 0; uid < 45; ++uid) {
            ClientMission& mission = client->missions_data[static_cast<std::size_t>(uid)];
            mission.BestTime = 61.37f + static_cast<float>(uid) * 2.11f;
            // Places run from 1 to 5 and stars from 3 down to 0: mission 7 has place 3 and no
            // stars.
            mission.BestPlace = 1 + uid % 5;
            mission.Stars = 3 - uid % 4;
        }
        // Gives the load benchmark something to read even when it runs alone.
        client->SaveToPrefs();
        engine::Prefs::Flush();
    }
    ~World() {
        // Prefs are closed before their folder is deleted.
        engine::Prefs::Close();
        GameDic::Lang = nullptr;
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    GameLang lang;
    std::unique_ptr<GameClient> client;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_ProfileSave(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        world.client->gold += 1; // a change, so that the flush writes the file
        bool saved = world.client->SaveToPrefs();
        engine::Prefs::Flush();
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

// The two parts of a save on their own: the document refresh with the encipher, and the flush.
void BM_ProfileSaveNoFlush(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.client->SaveToPrefs());
    // Writes out what the loop left pending, outside the timing.
    engine::Prefs::Flush();
}
BENCHMARK(BM_ProfileSaveNoFlush)->Unit(benchmark::kMillisecond);

void BM_PrefsFlush(benchmark::State& state) {
    // Called only for its set-up, which opens the prefs.
    TheWorld();
    int i = 0;
    for (auto _ : state) {
        // A new value each time, so that the flush has a change to write.
        engine::Prefs::SetInt("BenchCounter", ++i);
        engine::Prefs::Flush();
    }
}
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMillisecond);

void BM_ProfileLoad(benchmark::State& state) {
    World& world = TheWorld();
    // Made once, so that the loop times loading and not construction.
    GameClient loaded(false);
    for (auto _ : state) {
        loaded.LoadFromPrefs();
        benchmark::DoNotOptimize(loaded.gold.Get());
    }
    // A check after the timing: a mismatch in this field turns the result into an error instead of
    // a figure.
    if (loaded.MongoClient != world.client->MongoClient)
        state.SkipWithError("loaded profile differs from the saved one");
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond);

} // namespace
