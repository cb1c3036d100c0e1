/*
 * Checks how a tree of widgets becomes vertices, quads and batches for one screen size. Each test
 * adds widgets to the fixture's world, calls Build with the screen size in pixels, then reads the
 * quad count, vertices and batches back from the same draw list. Changes to a widget show up only
 * after the next Build, so the tests call it again after each change. Most sizes are chosen so
 * that at 1280 by 720 one virtual pixel is one screen pixel and the expected numbers can be read
 * straight off the widget's rectangle.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

// Holds one draw list that is rebuilt many times within a test, so the counts also show that a
// Build replaces the previous result instead of adding to it.
class DrawListFixture : public UIFixture {
protected:
    // The "frame" image is 30 pixels square with 10 pixel borders, which leaves a 10 pixel middle
    // to stretch; "red" declares no borders.
    void SetUp() override {
        UIFixture::SetUp();
        atlas = MakeAtlas(
            {{"red", SolidSvg(32, 32, "#ff0000")},
             {"frame", "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30' "
                       "data-border-left='10' data-border-right='10' data-border-top='10' "
                       "data-border-bottom='10'><rect width='30' height='30' fill='#fff'/></svg>"}});
    }
    // Returns the live component, so a test can still change its depth, alpha or fill before the
    // next Build. The sprite name is not checked here, which lets a test ask for one the atlas
    // lacks.
    UISprite& Sprite(const std::string& name, float x, float y, float w, float h, const char* sprite = "red",
                     GameObject* parent = nullptr) {
        UISprite& s = Add<UISprite>(name, x, y, w, h, parent);
        s.spriteName = sprite;
        s.atlas = atlas;
        return s;
    }
    // Screen-pixel bounds of the quads [first, first + count).
    UIRect Bounds(int first, int count) const {
        // Starts inside out so that the first vertex sets all four edges. Each quad owns four
        // consecutive vertices, so quad 4 reads vertices 16 to 19; the range must lie within the
        // built quads.
        UIRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = first * 4; i < (first + count) * 4; ++i) {
            const glm::vec2 p = list.vertices()[static_cast<std::size_t>(i)].position;
            r = {std::min(r.xMin, p.x), std::min(r.yMin, p.y), std::max(r.xMax, p.x), std::max(r.yMax, p.y)};
        }
        return r;
    }
    std::shared_ptr<SpriteAtlas> atlas;
    UIDrawList list;
};

TEST_F(DrawListFixture, SpritesLandOnTheirRectanglesInScreenPixels) {
    Sprite("S", 10, 20, 100, 50);
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_EQ(Bounds(0, 1), (UIRect{10, 20, 110, 70}));
    list.Build(*world, 2560, 1440); // twice the pixels per virtual pixel
    // The right edge is 10 + 100 = 110 virtual pixels, hence 220 here.
    EXPECT_EQ(Bounds(0, 1), (UIRect{20, 40, 220, 140}));
}

TEST_F(DrawListFixture, ATextureWithARoundWindowDrawsOnlyTheDiscInsideItsRectangle) {
    UITexture& tex = Add<UITexture>("Map", 100, 100, 200, 200);
    tex.texture = Texture::Solid({0, 1, 0, 1});
    tex.circleRadius = 40.0f;
    tex.circleSegments = 32;
    struct Case {
        glm::vec2 centre; // from the rectangle's centre
        const char* what;
    };
    // The second centre lands at (290, 120). A radius of 40 would reach x = 330 and y = 80, past
    // the rectangle's edges at 300 and 100, so the disc has to be cut there while still using one
    // quad per segment.
    for (const Case& c : {Case{{0, 0}, "in the middle"}, Case{{90, -80}, "over a corner"}}) {
        SCOPED_TRACE(c.what);
        tex.circleCentre = c.centre;
        list.Build(*world, 1280, 720);
        ASSERT_EQ(list.quadCount(), 32);
        const glm::vec2 o = glm::vec2(200, 200) + c.centre;
        float reach = 0.0f;
        for (const UIVertex& v : list.vertices()) {
            EXPECT_LE(glm::length(v.position - o), 40.0f + 1e-3f);
            EXPECT_TRUE((UIRect{100, 100, 300, 300}).Contains(v.position));
            // The picture stays where it was: its coordinate follows the position.
            EXPECT_NEAR(v.uv.x, (v.position.x - 100.0f) / 200.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y - 100.0f) / 200.0f, 1e-5f);
            reach = std::max(reach, glm::length(v.position - o));
        }
        // The checks above only set upper limits, which a disc drawn too small would also meet.
        // Uncut, its rim must reach the full radius.
        if (c.centre == glm::vec2(0, 0)) {
            EXPECT_NEAR(reach, 40.0f, 1e-3f);
        }
    }
}

TEST_F(DrawListFixture, InvisibleWidgetsAddNothing) {
    UISprite& a = Sprite("A", 0, 0, 10, 10);
    a.alpha = 0.0f;
    UISprite& b = Sprite("B", 0, 0, 10, 10);
    b.color.a = 0.0f;
    Sprite("Unknown", 0, 0, 10, 10, "no such sprite");
    GameObject& off = world->CreateObject("Off", &root->gameObject());
    Sprite("InOff", 0, 0, 10, 10, "red", &off);
    off.SetActive(false);
    UIWidget& parent = Add("FadedParent", 0, 0, 10, 10);
    parent.alpha = 0.0f;
    Sprite("Child", 0, 0, 10, 10, "red", &parent.gameObject());
    list.Build(*world, 1280, 720);
    EXPECT_EQ(list.quadCount(), 0);
    // Half alpha at two levels: a quarter in the vertex colour.
    parent.alpha = 0.5f;
    // This sprite is the only one that becomes visible once its parent's alpha is restored, hence
    // the single quad: 0.5 * 0.5 = 0.25.
    parent.gameObject().GetComponentInChildren<UISprite>()->alpha = 0.5f;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.25f);
}

TEST_F(DrawListFixture, BatchesBreakOnlyWhereTheImageOrClipChanges) {
    for (int i = 0; i < 20; ++i)
        Sprite("S" + std::to_string(i), float(i * 10), 0, 10, 10);
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].quadCount, 20);

    // A texture drawn over them, then more sprites on top: three batches.
    UITexture& tex = Add<UITexture>("Map", 0, 0, 50, 50);
    tex.texture = Texture::Solid({0, 1, 0, 1});
    // The texture covers the first five sprites and "Top" lies over the texture, so "Top" cannot
    // join the first batch, though it uses the same atlas, without being drawn underneath.
    tex.depth = 1;
    UISprite& top = Sprite("Top", 0, 0, 10, 10);
    top.depth = 2;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[1].source.kind, UIImageSource::Kind::Texture);

    // Rows of icon + label that do not overlap each other share two batches, however many
    // rows; a label over its own row's icon still draws after it.
    for (UISprite* s : world->FindObjectsOfType<UISprite>())
        s->gameObject().SetActive(false);
    // Clears the earlier widgets so that only the rows are counted below.
    tex.gameObject().SetActive(false);
    for (int i = 0; i < 6; ++i) {
        // Rows start 50 apart and are 40 high, so neighbours stay 10 apart and never overlap.
        UISprite& icon = Sprite("Icon" + std::to_string(i), 0, 100.0f + i * 50, 40, 40);
        UILabel& label = Add<UILabel>("Label", 0, 0, 200, 40, &icon.gameObject());
        label.text = "Row " + std::to_string(i);
    }
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].source.kind, UIImageSource::Kind::SpriteAtlas);
    EXPECT_EQ(list.batches()[0].quadCount, 6);
    EXPECT_EQ(list.batches()[1].source.kind, UIImageSource::Kind::Glyphs);
    UISprite& cover = Sprite("Cover", 0, 100, 40, 40); // over row 0's label: must come last
    cover.depth = 1;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[2].quadCount, 1);

    // A clipping panel's sprites carry its scissor rectangle in screen pixels.
    UIPanel& panel = Add<UIPanel>("Clip", 100, 100, 50, 40);
    panel.clipping = true;
    panel.depth = 5;
    Sprite("Inside", 0, 0, 10, 10, "red", &panel.gameObject());
    list.Build(*world, 2560, 1440);
    const UIDrawBatch& last = list.batches().back();
    EXPECT_TRUE(last.clip);
    // The scissor is position and size, not two corners: (100, 100) and 50 by 40, each doubled.
    EXPECT_EQ(last.scissor, glm::ivec4(200, 200, 100, 80));
}

TEST_F(DrawListFixture, FilledAndSlicedSpritesCutTheirQuads) {
    UISprite& bar = Sprite("Bar", 0, 0, 200, 20);
    bar.type = UISpriteType::Filled;
    bar.fillAmount = 0.25f;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_EQ(Bounds(0, 1), (UIRect{0, 0, 50, 20}));
    bar.invertFill = true; // from the right
    list.Build(*world, 1280, 720);
    // A quarter of 200 is 50, so filling from the other end starts at 200 - 50 = 150.
    EXPECT_EQ(Bounds(0, 1), (UIRect{150, 0, 200, 20}));
    bar.fillDirection = UIFillDirection::Vertical;
    bar.invertFill = false;
    bar.fillAmount = 0.5f;
    list.Build(*world, 1280, 720);
    EXPECT_EQ(Bounds(0, 1), (UIRect{0, 0, 200, 10}));
    // Radial, clockwise from the top: a quarter is the top-right quadrant.
    bar.fillDirection = UIFillDirection::Radial360;
    bar.fillAmount = 0.25f;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_EQ(Bounds(0, 1), (UIRect{100, 10, 200, 20}));
    bar.fillAmount = 0.6f;
    list.Build(*world, 1280, 720);
    // 0.6 is two whole quarters and part of a third, one quad for each.
    EXPECT_EQ(list.quadCount(), 3);
    bar.fillAmount = 0.0f;
    list.Build(*world, 1280, 720);
    // An empty fill must give no quad at all, not one of zero size.
    EXPECT_EQ(list.quadCount(), 0);

    // 9-slice: corners keep their 10 px, the middle stretches.
    bar.gameObject().SetActive(false);
    UISprite& frame = Sprite("Frame", 0, 0, 100, 60, "frame");
    frame.type = UISpriteType::Sliced;
    list.Build(*world, 1280, 720);
    ASSERT_EQ(list.quadCount(), 9);
    EXPECT_EQ(Bounds(0, 1), (UIRect{0, 0, 10, 10}));
    // Quad 4 is the middle of the nine: 100 - 10 = 90 across and 60 - 10 = 50 down.
    EXPECT_EQ(Bounds(4, 1), (UIRect{10, 10, 90, 50}));
    EXPECT_EQ(Bounds(8, 1), (UIRect{90, 50, 100, 60}));
}

TEST_F(DrawListFixture, LabelsPlaceTheirGlyphsByAlignment) {
    UILabel& label = Add<UILabel>("L", 100, 100, 400, 60);
    label.text = "Lap 2/3";
    label.fontSize = 30;
    struct Case {
        TextAlign align;
        bool rtl;
        const char* edge; // which rectangle edge the text hugs
    };
    const Case cases[] = {{TextAlign::Left, false, "left"},
                          {TextAlign::Right, false, "right"},
                          {TextAlign::Left, true, "right"}, // right-to-left text reads from the right
                          {TextAlign::Center, false, "centre"}};
    for (const Case& c : cases) {
        label.alignment = c.align;
        label.rightToLeft = c.rtl;
        list.Build(*world, 1280, 720);
        // Makes sure there are glyphs to measure before Bounds is trusted.
        ASSERT_GT(list.quadCount(), 3);
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_EQ(list.batches()[0].source.kind, UIImageSource::Kind::Glyphs);
        const UIRect b = Bounds(0, list.quadCount());
        EXPECT_GE(b.yMin, 100);
        EXPECT_LE(b.yMax, 160);
        const std::string edge = c.edge;
        if (edge == "left")
            EXPECT_NEAR(b.xMin, 100, 4) << edge;
        else if (edge == "right")
            EXPECT_NEAR(b.xMax, 500, 4) << edge;
        else
            EXPECT_NEAR((b.xMin + b.xMax) / 2, 300, 4) << edge;
    }
    // The printed size measures the text itself, so it stays well below the 400 wide rectangle.
    const glm::vec2 printed = label.printedSize();
    EXPECT_GT(printed.x, 50);
    EXPECT_LT(printed.x, 200);
}

} // namespace
} // namespace engine::test
