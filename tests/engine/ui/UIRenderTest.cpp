// The UI drawn through Mesa into an offscreen window: widgets appear where their rectangles
// are, over what the 3D pass left in the framebuffer.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

class UIRender : public UIFixture {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.offscreen = true;
        std::string error;
        window = Window::Create(ws, &error);
        if (!window)
            GTEST_SKIP() << "no OpenGL ES 3.0 context here (" << error << ")";
        UIFixture::SetUp();
        root->virtualWidth = kW; // one virtual pixel per screen pixel
        root->virtualHeight = kH;
        atlas = MakeAtlas({{"red", SolidSvg(16, 16, "#ff0000")}});
        renderer = std::make_unique<UIRenderer>();
    }
    void TearDown() override {
        renderer.reset();
        UIFixture::TearDown();
        window.reset();
    }
    void Draw() {
        gl::Viewport(0, 0, kW, kH);
        gl::ClearColor(0, 0, 1, 1); // what the world pass left: blue
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->Render(*world, kW, kH);
    }
    // x from the left, y from the BOTTOM (as the UI counts).
    glm::ivec4 At(int x, int y) const { return glm::ivec4(window->ReadPixel(x, kH - 1 - y)); }

    std::unique_ptr<Window> window;
    std::unique_ptr<UIRenderer> renderer;
    std::shared_ptr<SpriteAtlas> atlas;
};

bool IsBlue(const glm::ivec4& c) {
    return c.r < 10 && c.g < 10 && c.b > 245;
}

TEST_F(UIRender, SpriteAndLabelDrawWhereTheirRectanglesAre) {
    UISprite& sprite = Add<UISprite>("Red", 10, 10, 40, 30);
    sprite.spriteName = "red";
    sprite.atlas = atlas;
    UILabel& label = Add<UILabel>("Text", 80, 20, 70, 80);
    label.text = "II";
    label.fontSize = 70;
    label.alignment = TextAlign::Center;
    label.color = {1, 1, 1, 1};
    Draw();
    EXPECT_EQ(renderer->lastDrawCalls(), 2); // sprite atlas, then glyph atlas

    const glm::ivec4 inside = At(30, 25);
    EXPECT_GT(inside.r, 245);
    EXPECT_LT(inside.b, 10);
    for (const glm::ivec2 p : {glm::ivec2(5, 25), glm::ivec2(55, 25), glm::ivec2(30, 5), glm::ivec2(30, 45)})
        EXPECT_TRUE(IsBlue(At(p.x, p.y))) << p.x << "," << p.y;
    // Some white glyph pixels inside the label's rectangle, none to the left of it.
    int white = 0;
    for (int y = 20; y < 100; ++y)
        for (int x = 80; x < 150; ++x)
            if (At(x, y).r > 200 && At(x, y).b > 200 && At(x, y).g > 200)
                ++white;
    EXPECT_GT(white, 50);
    for (int y = 20; y < 100; y += 4)
        EXPECT_TRUE(IsBlue(At(70, y)));
}

TEST_F(UIRender, AlphaBlendsAndZeroAlphaDrawsNothing) {
    UISprite& sprite = Add<UISprite>("Red", 0, 0, kW, kH);
    sprite.spriteName = "red";
    sprite.atlas = atlas;
    sprite.alpha = 0.0f;
    Draw();
    EXPECT_EQ(renderer->lastDrawCalls(), 0);
    EXPECT_TRUE(IsBlue(At(80, 60)));
    sprite.alpha = 0.5f;
    Draw();
    const glm::ivec4 half = At(80, 60);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 128, 3);
}

TEST_F(UIRender, ClippingPanelsCutThroughTheScissor) {
    UIPanel& panel = Add<UIPanel>("Clip", 20, 20, 40, 40);
    panel.clipping = true;
    UISprite& big = Add<UISprite>("Big", -20, -20, 200, 200, &panel.gameObject());
    big.spriteName = "red";
    big.atlas = atlas;
    Draw();
    EXPECT_GT(At(40, 40).r, 245);
    EXPECT_TRUE(IsBlue(At(15, 40)));
    EXPECT_TRUE(IsBlue(At(40, 65)));
    EXPECT_TRUE(IsBlue(At(100, 100)));
}

} // namespace
} // namespace engine::test
