// Frames at 1280x720, offscreen through Mesa: N spinning boxes on a ground plane under the
// sky, and a race frame with 6 bikes on each track as the player sees it (scenery, bike
// models, follow camera and its effects). Measured: the CPU time of the frame's update and of
// the renderer's submission (culling, sorting, GL calls). The wait for the rasteriser
// (glFinish) is left out of the measured time and shown apart as raster_ms.
//
// The measured time is the main thread's CPU time. Mesa's software driver does its vertex
// work on the calling thread, so under llvmpipe submit_cpu_ms includes the rasteriser's
// geometry stage; GALLIUM_NOOP=1 (a driver that draws nothing) leaves the game's own cost.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchTime.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/MissionCameras.h"
#include "game/cli/GameView.h"
#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// CPU seconds this thread has run: the main thread's own work, without the time it waits
// for the rasteriser's threads (a render target read back as a texture makes it wait).
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class Spinner : public Component {
protected:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() *
                                     glm::angleAxis(Time::deltaTime() * 0.7f, glm::vec3(0, 1, 0)));
    }
};

Window& SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::SetSink({});
        WindowSettings ws;
        ws.width = 1280;
        ws.height = 720;
        ws.offscreen = true;
        std::string error;
        auto w = Window::Create(ws, &error);
        if (!w) {
            std::fprintf(stderr, "no GL ES 3 context: %s\n", error.c_str());
            std::exit(1);
        }
        return w;
    }();
    return *window;
}

void BM_FrameOfBoxes(benchmark::State& state) {
    Window& window = SharedWindow();
    const int boxes = static_cast<int>(state.range(0));
    auto world = std::make_unique<World>();
    Renderer renderer;
    renderer.SetOutputSize(window.width(), window.height());

    GameObject& cam = world->CreateObject("Main Camera");
    cam.transform().SetPosition({0, 12, -30});
    cam.transform().LookAt({0, 0, 20});
    Camera& camera = cam.AddComponent<Camera>();
    camera.farClipPlane = 500;
    GameObject& sun = world->CreateObject("Sun");
    sun.transform().LookAt({0.3f, -1, 0.5f});
    sun.AddComponent<Light>();
    auto ground = Material::Create("Lit");
    ground->SetColor({0.3f, 0.6f, 0.3f, 1});
    world->CreateObject("Ground").AddComponent<MeshRenderer>(MakePlane({400, 400}, 8), ground);

    // A few materials, as a scene has: the renderer groups draws by them.
    std::shared_ptr<Material> materials[8];
    for (int i = 0; i < 8; ++i) {
        materials[i] = Material::Create("Lit");
        materials[i]->SetColor({0.3f + 0.09f * i, 0.2f, 0.9f - 0.1f * i, 1});
    }
    auto box = MakeBox();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    for (int i = 0; i < boxes; ++i) {
        GameObject& go = world->CreateObject("Box");
        go.transform().SetPosition({(i % side - side / 2) * 2.0f, 0.5f, (i / side) * 2.0f});
        go.AddComponent<MeshRenderer>(box, materials[i % 8]);
        go.AddComponent<Spinner>();
    }
    MainLoop loop(*world);

    double updateSeconds = 0, submitSeconds = 0, rasterSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        loop.RunFrame(1.0 / 60.0);
        const auto t1 = Clock::now();
        renderer.Render(*world);
        const auto t2 = Clock::now();
        gl::Finish();
        const auto t3 = Clock::now();
        const double update = std::chrono::duration<double>(t1 - t0).count();
        const double submit = std::chrono::duration<double>(t2 - t1).count();
        updateSeconds += update;
        submitSeconds += submit;
        rasterSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(update + submit);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["update_ms"] = updateSeconds / n * 1e3;
    state.counters["submit_ms"] = submitSeconds / n * 1e3;
    state.counters["raster_ms"] = rasterSeconds / n * 1e3;
    state.counters["culled"] = renderer.stats().culledRenderers;
}
BENCHMARK(BM_FrameOfBoxes)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A race on the track of mission `range(0)`'s scene with six bikes, seen from the follow
// camera 20 s after the start signal (the field still together).
void BM_RaceFrame(benchmark::State& state) {
    Window& window = SharedWindow();
    HeadlessRaceOptions options;
    options.MissionUID = static_cast<int>(state.range(0));
    options.BotCnt = 5;
    options.Autopilot = true;
    options.MaxSeconds = 3600;
    HeadlessRace race(options);
    const MissionCameraRig rig = CreateMissionCameras(race.world(), race.mission());
    race.Start();
    BindFollowCamera(race.mission(), *rig.followCamera);
    rig.followCamera->CameraPos = CamSmoothFollowRevised::CamPos::Near;
    DressRace(race.world(), race.mission(), rig, false, false);
    while (race.raceTime() < 20.0 && race.StepFrame()) {
    }
    Renderer renderer;
    renderer.SetOutputSize(window.width(), window.height());
    renderer.Render(race.world()); // uploads on the first draw are not what a frame costs
    gl::Finish();

    double updateSeconds = 0, submitSeconds = 0, rasterSeconds = 0, updateCpu = 0, submitCpu = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const auto t0 = Clock::now();
        race.StepFrame();
        const double c1 = ThreadCpuSeconds();
        const auto t1 = Clock::now();
        renderer.Render(race.world());
        const double c2 = ThreadCpuSeconds();
        const auto t2 = Clock::now();
        gl::Finish();
        const auto t3 = Clock::now();
        const double update = std::chrono::duration<double>(t1 - t0).count();
        const double submit = std::chrono::duration<double>(t2 - t1).count();
        updateSeconds += update;
        submitSeconds += submit;
        updateCpu += c1 - c0;
        submitCpu += c2 - c1;
        rasterSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime((c1 - c0) + (c2 - c1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bikes"] = static_cast<double>(race.mission().Bikes.size());
    state.counters["scene"] = CommonDB::Missions[static_cast<std::size_t>(options.MissionUID)].SceneNo;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    // CPU of the main thread (the figure the 4 ms target is about), and the wall clock.
    state.counters["update_cpu_ms"] = updateCpu / n * 1e3;
    state.counters["submit_cpu_ms"] = submitCpu / n * 1e3;
    state.counters["cpu_ms"] = (updateCpu + submitCpu) / n * 1e3;
    state.counters["update_wall_ms"] = updateSeconds / n * 1e3;
    state.counters["submit_wall_ms"] = submitSeconds / n * 1e3;
    state.counters["raster_ms"] = rasterSeconds / n * 1e3;
}

// One mission per track: the first mission of each race scene 1..8 in the built-in database.
BENCHMARK(BM_RaceFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Arg(9)
    ->Arg(18)
    ->Arg(26)
    ->Arg(36)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(2.0));

} // namespace
