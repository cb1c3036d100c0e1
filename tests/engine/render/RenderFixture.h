// A small offscreen window, a fresh world with one camera, and a renderer: a scene in
// a few lines, drawn through Mesa like the game's frames, read back pixel by pixel.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSettings ws;
        ws.width = kWidth;
        ws.height = kHeight;
        ws.offscreen = true;
        std::string error;
        window = Window::Create(ws, &error);
        if (!window)
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here (" << error
                         << "); install libegl-mesa0 libgl1-mesa-dri";
        RenderSettings::Reset();
        world = std::make_unique<World>();
        renderer = std::make_unique<Renderer>();
        renderer->SetOutputSize(window->width(), window->height());
        GameObject& go = world->CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0.0f, 1.0f, -5.0f});
        camera = &go.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    }

    void TearDown() override {
        renderer.reset();
        world.reset(); // before the context goes
        window.reset();
        RenderSettings::Reset();
    }

    // An object with a mesh and a material of the named built-in shader and colour.
    GameObject& AddBox(const glm::vec3& position, const glm::vec4& colour, const char* shader = "Unlit",
                       const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject& go = world->CreateObject("Box");
        go.transform().SetPosition(position);
        auto material = Material::Create(shader);
        material->SetColor(colour);
        go.AddComponent<MeshRenderer>(MakeBox(size), material);
        return go;
    }

    void Draw() { renderer->Render(*world); }
    // x from the left, y from the top.
    glm::ivec4 Probe(int x, int y) const { return glm::ivec4(window->ReadPixel(x, y)); }
    glm::ivec4 Centre() const { return Probe(kWidth / 2, kHeight / 2); }

    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

// Channel by channel within `tolerance` of an expected colour given in 0..1.
inline ::testing::AssertionResult ColourNear(const glm::ivec4& got, const glm::vec3& expected,
                                             int tolerance = 3) {
    const glm::ivec3 want = glm::ivec3(glm::round(expected * 255.0f));
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << want.r << ", "
                   << want.g << ", " << want.b << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

} // namespace engine::test
