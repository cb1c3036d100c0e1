// A race frame at 1280x720 offscreen through Mesa: each track's scenery and 6 bikes on the
// start grid, seen by a camera behind the last of them. Reports the draw calls and triangles
// of the frame and the CPU time of the renderer's submission (culling, sorting, particle
// and trail quads, GL calls); the wait for the rasteriser (glFinish) is shown apart as
// raster_ms. With MC_VISUALS_SHOTS=DIR each track's frame is also saved there as a PNG.
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeTemplate.h"
#include "game/tracks/BakedTrack.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackBuilder.h"
#include "game/visuals/BikeVisual.h"
#include "game/visuals/TrackScenery.h"
#include "tests/support/ShippedDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

engine::Window& SharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::SetSink({});
        engine::WindowSettings ws;
        ws.width = 1280;
        ws.height = 720;
        ws.offscreen = true;
        std::string error;
        auto w = engine::Window::Create(ws, &error);
        if (!w) {
            std::fprintf(stderr, "no GL ES 3 context: %s\n", error.c_str());
            std::exit(1);
        }
        test_support::LoadShippedDatabaseOnce();
        return w;
    }();
    return *window;
}

// Times `draw` each iteration: submit is the CPU side of the frame, raster the wait for
// the GPU to finish it; the counters also give the last frame's draw calls and triangles.
template <class Draw>
void TimeFrames(benchmark::State& state, const engine::Renderer& renderer, Draw&& draw) {
    double submit = 0.0, raster = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        draw();
        const auto t1 = Clock::now();
        engine::gl::Finish();
        const auto t2 = Clock::now();
        submit += std::chrono::duration<double, std::milli>(t1 - t0).count();
        raster += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["submit_ms"] = submit / n;
    state.counters["raster_ms"] = raster / n;
}

void BM_RaceFrameOnTheGrid(benchmark::State& state) {
    engine::Window& window = SharedWindow();
    const int scene = static_cast<int>(state.range(0));
    const bool withScenery = state.range(1) != 0;
    const BakedTrack track = BakeTrack(LoadBuiltinTrack(scene));
    engine::RenderSettings::Reset();
    auto world = std::make_unique<engine::World>();
    engine::PhysicsWorld physics(*world);
    engine::HeadlessRunner runner(*world, 0.02, 7);
    physics.Install(runner.loop());
    GameManager::GameMode = Game_MODE::MissionAction;
    GameClient client(true);
    if (withScenery)
        BuildTrackScenery(*world, track);

    // Six bikes of different types on the first grid slots, all with their look and effects.
    const int types[6] = {9, 4, 0, 5, 11, 2};
    Bike* last = nullptr;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& o = BikeTemplate::Default().Build(*world, types[i]);
        o.transform().SetPositionAndRotation(
            track.grid.slots.at(static_cast<std::size_t>(i)) + glm::vec3(0, 0.02f, 0), track.grid.rotation);
        Bike& bike = *o.GetComponent<Bike>();
        client.bikes_data[static_cast<std::size_t>(types[i])].HasBike = 1;
        bike.ResetFromDatabase(client, false, true, types[i], 1.0f);
        AttachBikeVisual(bike);
        last = &bike;
    }
    engine::GameObject& camGo = world->CreateObject("Main Camera");
    camGo.SetTag("MainCamera"); // the scenery culls against it, as in a race
    auto& camera = camGo.AddComponent<engine::Camera>();
    camera.farClipPlane = 1500.0f;
    const glm::vec3 at = last->transform().position(); // the camera behind the back of the six
    const glm::vec3 fwd = track.grid.rotation * glm::vec3(0, 0, 1);
    camGo.transform().SetPosition(at - fwd * 3.6f + glm::vec3(0, 1.6f, 0));
    camGo.transform().LookAt(at + fwd * 10.0f + glm::vec3(0, 0.8f, 0));
    runner.RunFrames(3); // starts, a look written by the controllers, the scenery culled

    engine::Renderer renderer;
    renderer.SetOutputSize(window.width(), window.height());
    renderer.Render(*world); // meshes and textures go to the GPU once, before timing
    engine::gl::Finish();
    TimeFrames(state, renderer, [&] { renderer.Render(*world); });
    state.SetLabel(track.name + (withScenery ? "" : " (bikes only)"));
    if (const char* dir = std::getenv("MC_VISUALS_SHOTS"); dir && withScenery)
        window.Screenshot(std::string(dir) + "/race" + std::to_string(scene) + ".png");
    GameManager::GameMode = Game_MODE::MainBase;
}

// Mid-race: a real race of six (the player's bike on the computer driver) run for 12 s of
// game time with every bike dressed, then the frame from behind the player's bike.
void BM_RaceFrameMidRace(benchmark::State& state) {
    engine::Window& window = SharedWindow();
    const int scene = static_cast<int>(state.range(0));
    engine::RenderSettings::Reset();
    HeadlessRaceOptions options;
    options.SceneNo = scene;
    options.BotCnt = 5;
    options.Autopilot = true;
    options.Seed = 3;
    HeadlessRace race(options);
    race.Start();
    engine::World& world = race.world();
    const TrackInfo* info = world.FindObjectOfType<TrackInfo>();
    if (!info || !info->Track) {
        state.SkipWithError("no track in the race scene");
        return;
    }
    BuildTrackScenery(world, *info->Track);
    for (Bike* bike : race.mission().Bikes)
        AttachBikeVisual(*bike);
    for (int i = 0; i < 600 && race.StepFrame(); ++i) {
    }
    Bike* player = race.mission().Bikes.front();
    engine::GameObject& camGo = world.CreateObject("Bench Camera");
    auto& camera = camGo.AddComponent<engine::Camera>();
    camera.farClipPlane = 1500.0f;
    camera.depth = 100.0f; // over the race's own cameras
    const engine::Transform& t = player->transform();
    camGo.transform().SetPosition(t.TransformPoint(glm::vec3(0.0f, 1.6f, -3.6f)));
    camGo.transform().LookAt(t.TransformPoint(glm::vec3(0.0f, 0.9f, 8.0f)));

    engine::Renderer renderer;
    renderer.SetOutputSize(window.width(), window.height());
    renderer.RenderCamera(world, camera);
    engine::gl::Finish();
    TimeFrames(state, renderer, [&] { renderer.RenderCamera(world, camera); });
    state.SetLabel(info->Track->name + " mid-race");
    if (const char* dir = std::getenv("MC_VISUALS_SHOTS"))
        window.Screenshot(std::string(dir) + "/mid" + std::to_string(scene) + ".png");
}

} // namespace

BENCHMARK(BM_RaceFrameMidRace)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(10);

// Arguments: the race scene, and 1 for the scenery with the bikes (0: the six bikes alone).
BENCHMARK(BM_RaceFrameOnTheGrid)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {1}})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
