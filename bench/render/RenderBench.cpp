// One frame of N spinning boxes on a ground plane under the sky at 1280x720, offscreen
// through Mesa: the CPU time of the frame's update and of the renderer's submission
// (culling, sorting, GL calls). The wait for the rasteriser (glFinish) is left out of
// the measured time and shown apart as raster_ms.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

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

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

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

} // namespace
