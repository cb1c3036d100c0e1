// A menu screen of about 200 widgets (a top bar, a scrolling list of 30 rows with an icon,
// two labels and a button each, a bottom bar): the CPU cost of laying it out and batching it
// every frame, the event routing, and the whole draw through Mesa with its draw calls.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/scene/World.h"
#include "engine/sprites/SpriteAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

using namespace engine;

namespace {

// Builds the atlas from four generated SVG files whose base names match the spriteName values
// Screen sets. Each std::ofstream is a temporary that closes at the end of its statement, so the
// files are fully written before the folder is read.
std::shared_ptr<SpriteAtlas> BenchAtlas() {
    const auto dir = std::filesystem::temp_directory_path() / "uikit_bench_atlas";
    std::filesystem::create_directories(dir);
    const char* names[] = {"panel", "row", "icon", "button"};
    for (const char* n : names)
        std::ofstream(dir / (std::string(n) + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' data-border-left='8' "
               "data-border-right='8' data-border-top='8' data-border-bottom='8'><rect width='32' "
               "height='32' "
               "rx='6' fill='#8af'/></svg>";
    auto atlas = SpriteAtlas::BuildFromSvgFolder(dir.string());
    std::filesystem::remove_all(dir);
    return atlas;
}

// A ready-built screen shared by the three benchmarks. The member initialisers run before the
// constructor body, so the world and atlas already exist when Add uses them.
struct Screen {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::shared_ptr<SpriteAtlas> atlas = BenchAtlas();
    int widgets = 0;

    // Creates a child object carrying one T and counts it. With all four anchors at zero the
    // layout rests on the offsets alone, given as left, bottom, right, top. Only objects made here
    // enter the count: 5 for the top bar, 1 panel, 30 rows of 6 and 5 for the bottom bar, 191 in
    // all.
    template <class T>
    T& Add(GameObject& parent, const std::string& name, float l, float b, float r, float t) {
        GameObject& go = world->CreateObject(name, &parent);
        T& w = go.AddComponent<T>();
        w.SetAnchors(0, 0, 0, 0);
        w.SetOffsets(l, b, r, t);
        ++widgets;
        // Compiled only when T is UISprite or derives from it, so labels and panels need no atlas
        // or type member.
        if constexpr (std::is_base_of_v<UISprite, T>) {
            w.atlas = atlas;
            w.type = UISpriteType::Sliced;
        }
        return w;
    }

    // Assembles the tree from the parents down, because Add needs an existing parent object.
    Screen() {
        GameObject& rootGo = world->CreateObject("UI Root");
        rootGo.AddComponent<UIRoot>();
        world->CreateObject("UICamera", &rootGo).AddComponent<UICamera>();
        UISprite& top = Add<UISprite>(rootGo, "Top", 0, 640, 1280, 720);
        top.spriteName = "panel";
        for (int i = 0; i < 4; ++i) {
            UILabel& l = Add<UILabel>(top.gameObject(), "lbl" + std::to_string(i), 20 + i * 300.0f, 10,
                                      300 + i * 300.0f, 70);
            l.text = i == 0 ? "Player One" : "12,345";
            l.fontSize = 28;
        }
        UIPanel& view = Add<UIPanel>(rootGo, "List", 200, 100, 1080, 620);
        view.clipping = true;
        UIScrollView& scroll = view.gameObject().AddComponent<UIScrollView>();
        // The rows hang below this one object rather than the panel itself, which gives the scroll
        // view a single content object to work on.
        GameObject& content = world->CreateObject("Content", &view.gameObject());
        scroll.content = &content;
        for (int i = 0; i < 30; ++i) {
            // Rows step down by 90 and are 84 high, leaving a gap of 6: row 0 spans 430 to 514,
            // row 5 spans -20 to 64 and row 29 starts at -2180. The list is thus far taller than
            // the 520-high view, which gives the clipping work to do.
            const float y = 520 - (i + 1) * 90.0f;
            UISprite& row = Add<UISprite>(content, "Row" + std::to_string(i), 0, y, 880, y + 84);
            row.spriteName = "row";
            UISprite& icon = Add<UISprite>(row.gameObject(), "icon", 10, 10, 74, 74);
            icon.spriteName = "icon";
            UILabel& name = Add<UILabel>(row.gameObject(), "lblName", 90, 40, 500, 80);
            name.text = "Mission " + std::to_string(i + 1);
            name.fontSize = 26;
            UILabel& score = Add<UILabel>(row.gameObject(), "lblScore", 90, 5, 500, 40);
            score.text = std::to_string((i + 1) * 1250) + " Oil";
            score.fontSize = 20;
            UISprite& btn = Add<UISprite>(row.gameObject(), "btnGo", 700, 12, 860, 72);
            btn.spriteName = "button";
            btn.gameObject().AddComponent<UIButton>();
            UILabel& go = Add<UILabel>(btn.gameObject(), "lbl", 0, 0, 160, 60);
            go.text = "Race";
            go.alignment = TextAlign::Center;
        }
        UISprite& bottom = Add<UISprite>(rootGo, "Bottom", 0, 0, 1280, 90);
        bottom.spriteName = "panel";
        for (int i = 0; i < 4; ++i) {
            UISprite& b = Add<UISprite>(bottom.gameObject(), "btn" + std::to_string(i), 20 + i * 310.0f, 10,
                                        300 + i * 310.0f, 80);
            b.spriteName = "button";
            b.gameObject().AddComponent<UIButton>();
        }
    }
};

// Times UIDrawList::Build alone, with no window or GL context. The Build before the loop keeps the
// one-time glyph work out of the measured iterations, and the counters describe the list left by
// the last one.
void BM_LayoutAndBatch(benchmark::State& state) {
    Screen screen;
    UIDrawList list;
    list.Build(*screen.world, 1280, 720); // shapes and rasterises every glyph once
    for (auto _ : state) {
        list.Build(*screen.world, 1280, 720);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["widgets"] = screen.widgets;
    state.counters["quads"] = list.quadCount();
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_LayoutAndBatch)->Unit(benchmark::kMicrosecond);

void BM_EventRouting(benchmark::State& state) {
    Screen screen;
    InputState input;
    int frame = 0;
    for (auto _ : state) {
        input.BeginFrame();
        // The pointer moves one unit per iteration from x = 300 to 899 and then starts over,
        // staying within the list's horizontal span of 200 to 1080.
        input.SetMousePosition({300.0f + static_cast<float>(frame % 600), 300.0f});
        // Held for ten iterations and released for the next ten, so presses, holds and releases
        // all take part in the measurement.
        input.SetMouseButton(MouseButton::Left, (frame / 10) % 2 == 0);
        UIKit::Update(*screen.world, input, 1280, 720);
        ++frame;
    }
    state.counters["widgets"] = screen.widgets;
}
BENCHMARK(BM_EventRouting)->Unit(benchmark::kMicrosecond);

void BM_RenderOffscreen(benchmark::State& state) {
    // SDL picks its video driver from this variable when video starts, so it must be set before
    // the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings ws;
    ws.width = 1280;
    ws.height = 720;
    ws.offscreen = true;
    std::string error;
    auto window = Window::Create(ws, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        // Declared after the window, so the renderer and the screen are destroyed before it, while
        // its GL context still exists.
        Screen screen;
        UIRenderer renderer;
        for (auto _ : state) {
            gl::Clear(GL_COLOR_BUFFER_BIT);
            renderer.Render(*screen.world, 1280, 720);
            // GL calls may return before the drawing is done; waiting here makes each iteration
            // include the rasterising and not just the submission.
            gl::Finish();
        }
        state.counters["drawCalls"] = renderer.lastDrawCalls();
        state.counters["quads"] = renderer.lastQuadCount();
    }
}
BENCHMARK(BM_RenderOffscreen)->Unit(benchmark::kMillisecond);

} // namespace
