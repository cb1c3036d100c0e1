// A fresh world with a UI root (1280 x 720 virtual pixels) and its UI camera, a main loop
// whose UI step routes a scripted InputState, and helpers to place widgets in a line.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/platform/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sprites/SpriteAtlas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "tests/support/TempFolder.h"

namespace engine::test {

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        loop = std::make_unique<MainLoop>(*world);
        loop->hooks().ui = [this](float) { UIKit::Update(*world, input, screenWidth, screenHeight); };
        GameObject& go = world->CreateObject("UI Root");
        root = &go.AddComponent<UIRoot>();
        camera = &world->CreateObject("UICamera", &go).AddComponent<UICamera>();
    }
    void TearDown() override {
        loop.reset();
        world.reset();
    }

    // A widget of type T under `parent` (default: the root) spanning the given rectangle of
    // the parent in absolute offsets from its bottom-left corner.
    template <class T = UIWidget>
    T& Add(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject& go = world->CreateObject(name, parent ? parent : &root->gameObject());
        T& widget = go.AddComponent<T>();
        widget.SetAnchors(0, 0, 0, 0);
        widget.SetOffsets(x, y, x + w, y + h);
        return widget;
    }

    // One frame of `seconds` real time, then the input forgets this frame's edges.
    void Frame(double seconds = 1.0 / 60.0) {
        loop->RunFrame(seconds);
        input.BeginFrame();
    }
    // Positions in screen pixels (y up), as the window reports them.
    void MouseDown(glm::vec2 p) {
        input.SetMousePosition(p);
        input.SetMouseButton(MouseButton::Left, true);
        Frame();
    }
    void MouseMove(glm::vec2 p) {
        input.SetMousePosition(p);
        Frame();
    }
    void MouseUp(glm::vec2 p) {
        input.SetMousePosition(p);
        input.SetMouseButton(MouseButton::Left, false);
        Frame();
    }
    void Click(glm::vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<MainLoop> loop;
    InputState input;
    int screenWidth = 1280, screenHeight = 720;
    UIRoot* root = nullptr;
    UICamera* camera = nullptr;
};

// A sprite atlas made from SVG files written into a fresh folder: name -> SVG text.
inline std::shared_ptr<SpriteAtlas> MakeAtlas(const std::vector<std::pair<std::string, std::string>>& svgs) {
    const test_support::TempFolder dir;
    for (const auto& [name, svg] : svgs)
        test_support::WriteFile(dir / (name + ".svg"), svg);
    return SpriteAtlas::BuildFromSvgFolder(dir.Path().string());
}

inline std::string SolidSvg(int w, int h, const char* fill) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' fill='" + fill + "'/></svg>";
}

} // namespace engine::test
