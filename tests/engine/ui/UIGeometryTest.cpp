/*
 * Checks the arithmetic beneath the UI: fitting the root to a screen, placing widgets by anchors
 * and transforms, multiplying alpha and ordering widgets for drawing. The remaining tests cover
 * UIKit's enumeration, projection and angle helpers and the copying of widget trees. No frames run
 * here: a test changes a widget and reads its rectangle straight away, so rootRect and finalAlpha
 * must follow the current state by themselves. Root rectangles are in virtual pixels from the
 * root's bottom-left corner, while local ones are measured from the parent's centre.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

// Compares side by side within a thousandth of a pixel, so a failure names the side that is off.
void ExpectRect(const UIRect& got, const UIRect& want) {
    EXPECT_NEAR(got.xMin, want.xMin, 1e-3f);
    EXPECT_NEAR(got.yMin, want.yMin, 1e-3f);
    EXPECT_NEAR(got.xMax, want.xMax, 1e-3f);
    EXPECT_NEAR(got.yMax, want.yMax, 1e-3f);
}

TEST_F(UIFixture, RootFitsTheScreenByItsScaleMode) {
    struct Case {
        UIScaleMode mode;
        int sw, sh;
        float scale, width, height;
    };
    // FitHeight divides by 720: 1080 / 720 = 1.5 and 2400 / 1.5 = 1600. FitWidth divides by 1280:
    // 2560 / 1280 = 2 and 1600 / 2 = 800. FitInside takes the smaller ratio: for 1024 x 768 that
    // is 0.8 rather than 1.07, giving a height of 768 / 0.8 = 960.
    const Case cases[] = {
        {UIScaleMode::FitHeight, 1280, 720, 1.0f, 1280, 720},
        {UIScaleMode::FitHeight, 2400, 1080, 1.5f, 1600, 720}, // wide phone: more room sideways
        {UIScaleMode::FitHeight, 640, 480, 480.0f / 720, 960, 720},
        {UIScaleMode::FitWidth, 2560, 1600, 2.0f, 1280, 800},
        {UIScaleMode::FitInside, 1024, 768, 0.8f, 1280, 960}, // 4:3 keeps the width, grows taller
        {UIScaleMode::FitInside, 2400, 1080, 1.5f, 1600, 720},
    };
    for (const Case& c : cases) {
        root->scaleMode = c.mode;
        root->SetScreenSize(c.sw, c.sh);
        EXPECT_NEAR(root->scale(), c.scale, 1e-4f) << c.sw << "x" << c.sh;
        ExpectRect(root->rect(), {0, 0, c.width, c.height});
        // The screen's far corner must map to the far edge of the virtual rectangle.
        EXPECT_NEAR(root->ScreenToVirtual({float(c.sw), float(c.sh)}).x, c.width, 1e-3f);
    }
}

TEST_F(UIFixture, AnchorsPlaceEdgesRelativeToTheParentPlusOffsets) {
    // Parent: 400 x 200 at (100, 50) of the root.
    UIWidget& parent = Add("Parent", 100, 50, 400, 200);
    struct Case {
        UIAnchor l, b, r, t;
        UIRect want; // in the parent's frame, whose origin is the parent's centre
    };
    // An anchor is a fraction of the parent's size plus an offset in pixels. For the inset case,
    // left is 0 * 400 + 10 - 200 = -190 and right is 1 * 400 - 10 - 200 = 190; the 200 is half the
    // parent's width, because the origin is its centre.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {-200, -100, 200, 100}},               // stretched over the parent
        {{0, 10}, {0, 10}, {1, -10}, {1, -10}, {-190, -90, 190, 90}},           // inset by 10
        {{0.5f, -50}, {0.5f, -25}, {0.5f, 50}, {0.5f, 25}, {-50, -25, 50, 25}}, // centred 100 x 50
        {{1, -30}, {1, -30}, {1, 0}, {1, 0}, {170, 70, 200, 100}}, // 30 px square in the top-right corner
        {{0.25f, 0}, {0, 0}, {0.75f, 0}, {0.5f, 0}, {-100, -100, 100, 0}},
        {{0, -400}, {0, 0}, {0, 0}, {1, 0}, {-600, -100, -200, 100}}, // outside to the left (a HUD slid out)
    };
    // One child serves the whole table; its first rectangle is overwritten by each case.
    UIWidget& child = Add("Child", 0, 0, 1, 1, &parent.gameObject());
    for (const Case& c : cases) {
        child.leftAnchor = c.l;
        child.bottomAnchor = c.b;
        child.rightAnchor = c.r;
        child.topAnchor = c.t;
        ExpectRect(child.localRect(), c.want);
        const UIRect inRoot = child.rootRect();
        // The parent's centre is at (100 + 200, 50 + 100) = (300, 150) in the root.
        ExpectRect(inRoot, {c.want.xMin + 300, c.want.yMin + 150, c.want.xMax + 300, c.want.yMax + 150});
    }
    // The same relative anchors follow the parent when the screen widens.
    UIWidget& full = Add("Full", 0, 0, 1, 1);
    full.SetAnchors(0, 0, 1, 1);
    full.SetOffsets(0, 0, 0, 0);
    root->SetScreenSize(2400, 1080);
    // 2400 x 1080 gives a scale of 1.5 and thus a root of 1600 x 720, which the child must fill
    // without being touched.
    ExpectRect(full.rootRect(), {0, 0, 1600, 720});
}

TEST_F(UIFixture, TransformsMoveTurnAndMirrorAWidgetAboutItsPivot) {
    UIWidget& w = Add("W", 100, 100, 100, 50); // centre (150, 125)
    // The local position shifts the widget from where its anchors put it; it does not replace that
    // place.
    w.transform().SetLocalPosition({10, -5, 0});
    ExpectRect(w.rootRect(), {110, 95, 210, 145});
    w.transform().SetLocalPosition({0, 0, 0});
    w.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // A turned widget reports its bounding box: 100 x 50 about (150, 125) becomes 50 wide and 100
    // high.
    ExpectRect(w.rootRect(), {125, 75, 175, 175});
    // A quarter turn counter-clockwise (y up) brings the bottom-left corner to the bottom-right.
    const auto corners = w.rootCorners();
    // Corner 0 lies (-50, -25) from the centre; the turn makes that (25, -50), which is (175, 75).
    EXPECT_NEAR(corners[0].x, 175, 1e-3f);
    EXPECT_NEAR(corners[0].y, 75, 1e-3f);
    // The quaternion takes w first, so this is no rotation, and the mirror is checked alone.
    w.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    w.transform().SetLocalScale({-1, 1, 1});
    const auto mirrored = w.rootCorners();
    EXPECT_NEAR(mirrored[0].x, 200, 1e-3f); // the left edge drawn on the right
    // Mirroring swaps the corners, but the rectangle keeps its minimum and maximum in order.
    ExpectRect(w.rootRect(), {100, 100, 200, 150});
}

TEST_F(UIFixture, SetSizeAndPlaceAtKeepThePivot) {
    UIWidget& w = Add("W", 100, 100, 100, 50);
    w.pivot = {0, 1}; // top-left stays
    // The fixed point is x = 100, y = 150, so the smaller widget hangs from there: y runs from 130
    // to 150.
    w.SetSize(40, 20);
    ExpectRect(w.rootRect(), {100, 130, 140, 150});
    w.pivot = {0.5f, 0.5f};
    // The first two arguments are fractions of the parent and the last two a size: the centre is
    // (0.25 * 1280, 0.5 * 720) = (320, 360).
    w.PlaceAt(0.25f, 0.5f, 20, 10);
    ExpectRect(w.rootRect(), {310, 355, 330, 365});
}

TEST_F(UIFixture, AlphaMultipliesDownTheTreeThroughPlainObjects) {
    UIWidget& a = Add("A", 0, 0, 100, 100);
    a.alpha = 0.5f;
    // An object without a widget has no alpha of its own, but must not break the chain: 0.5 * 0.5
    // * 0.8 = 0.2.
    GameObject& plain = world->CreateObject("Plain", &a.gameObject());
    UIWidget& b = Add("B", 0, 0, 10, 10, &plain);
    b.alpha = 0.5f;
    UIWidget& c = Add("C", 0, 0, 10, 10, &b.gameObject());
    c.alpha = 0.8f;
    EXPECT_FLOAT_EQ(c.finalAlpha(), 0.2f);
    // The cached value is filled by Layout, whereas finalAlpha follows the change to A below
    // without another one.
    root->Layout();
    EXPECT_FLOAT_EQ(c.cached().alpha, 0.2f);
    a.alpha = 0.0f;
    EXPECT_FLOAT_EQ(c.finalAlpha(), 0.0f);
}

TEST_F(UIFixture, DrawOrderIsPanelDepthThenDepthThenTreeOrder) {
    // The popup is created first, so tree order alone would put it before the others.
    UIPanel& popup = Add<UIPanel>("Popup", 0, 0, 100, 100);
    popup.depth = 10;
    UIWidget& popupBack = Add("PopupBack", 0, 0, 10, 10, &popup.gameObject());
    // Depth counts within a panel: -5 in the panel of depth 10 still draws after ScreenFront with
    // 100, and after the panel itself.
    popupBack.depth = -5;
    UIWidget& screenFront = Add("ScreenFront", 0, 0, 10, 10);
    screenFront.depth = 100;
    UIWidget& first = Add("First", 0, 0, 10, 10);
    UIWidget& second = Add("Second", 0, 0, 10, 10);
    GameObject& hidden = world->CreateObject("Hidden", &root->gameObject());
    Add("InHidden", 0, 0, 10, 10, &hidden);
    hidden.SetActive(false);

    std::vector<std::string> names;
    for (UIWidget* w : root->Layout())
        names.push_back(w->gameObject().name());
    // First and Second have equal depth, so tree order decides between them; InHidden is left out
    // because its parent is inactive.
    const std::vector<std::string> want = {"First", "Second", "ScreenFront", "Popup", "PopupBack"};
    EXPECT_EQ(names, want);
    (void)popupBack, (void)screenFront, (void)first, (void)second;
}

TEST_F(UIFixture, EnumerationFindsInactiveLabelsSpritesAndButtons) {
    GameObject& screen = world->CreateObject("Screen", &root->gameObject());
    Add<UILabel>("Shown", 0, 0, 10, 10, &screen);
    GameObject& popup = world->CreateObject("Popup", &root->gameObject());
    Add<UILabel>("InPopup", 0, 0, 10, 10, &popup);
    UISprite& icon = Add<UISprite>("Icon", 0, 0, 10, 10, &popup);
    icon.gameObject().AddComponent<UIButton>();
    popup.SetActive(false);
    UILabel& off = Add<UILabel>("SelfOff", 0, 0, 10, 10, &screen);
    off.gameObject().SetActive(false);

    std::vector<std::string> labels;
    for (UILabel* l : UIKit::AllLabels(*world))
        labels.push_back(l->gameObject().name());
    // The labels come in the order they were created, not in tree order: SelfOff is under Screen
    // but follows InPopup.
    EXPECT_EQ(labels, (std::vector<std::string>{"Shown", "InPopup", "SelfOff"}));
    EXPECT_EQ(UIKit::AllSprites(*world).size(), 1u);
    ASSERT_EQ(UIKit::AllButtons(*world).size(), 1u);
    EXPECT_EQ(&UIKit::AllButtons(*world)[0]->gameObject(), &icon.gameObject());
}

TEST_F(UIFixture, CopiesOfATemplatePointIntoTheirOwnTree) {
    // The race HUD fills its tag and ranking slots with copies of a template row.
    UIWidget& row = Add("Row", 0, 0, 200, 20);
    UIProgressBar& bar = row.gameObject().AddComponent<UIProgressBar>();
    UIWidget& fill = Add("Fill", 0, 0, 0, 0, &row.gameObject());
    fill.SetAnchors(0, 0, 1, 1);
    fill.SetOffsets(0, 0, 0, 0);
    // This pointer and the button's tweenTarget lead to a widget inside the tree to be copied.
    bar.foreground = &fill;
    UISprite& icon = Add<UISprite>("Icon", 0, 0, 10, 10, &row.gameObject());
    icon.spriteName = "spr_opp";
    UIButton& button = icon.gameObject().AddComponent<UIButton>();
    button.tweenTarget = &fill;

    // Instantiate has to redirect such pointers to the copied Fill; otherwise a copied bar would
    // resize the template's.
    GameObject& copy = world->Instantiate(row.gameObject(), &root->gameObject());
    auto* copyBar = copy.GetComponent<UIProgressBar>();
    ASSERT_NE(copyBar, nullptr);
    UIWidget* copyFill = copy.transform().Find("Fill")->gameObject().GetComponent<UIWidget>();
    EXPECT_EQ(copyBar->foreground, copyFill);
    EXPECT_EQ(copy.transform().Find("Icon")->gameObject().GetComponent<UIButton>()->tweenTarget, copyFill);
    EXPECT_EQ(copy.transform().Find("Icon")->gameObject().GetComponent<UISprite>()->spriteName, "spr_opp");
    copyBar->SetValue(0.5f);
    // Half of the row's 200 px.
    EXPECT_NEAR(copyFill->rootRect().width(), 100.0f, 1e-3f);
    EXPECT_NEAR(fill.rootRect().width(), 200.0f, 1e-3f); // the template is untouched
}

TEST_F(UIFixture, WorldToScreenProjectsKnownPoints) {
    GameObject& go = world->CreateObject("Cam");
    Camera& cam = go.AddComponent<Camera>();
    // No window drives this camera, so its size and aspect are given by hand.
    cam.SetPixelSize(1280, 720);
    cam.SetAspect(1280.0f / 720.0f);
    cam.fieldOfView = 90.0f;
    go.transform().SetPosition({0, 0, 0});
    // Straight ahead: the viewport's centre, 10 m deep.
    glm::vec3 p = UIKit::WorldToScreen(cam, {0, 0, 10});
    EXPECT_NEAR(p.x, 640, 0.5f);
    EXPECT_NEAR(p.y, 360, 0.5f);
    EXPECT_NEAR(p.z, 10, 1e-3f);
    // 45 degrees up with a 90-degree vertical field of view: the top edge.
    p = UIKit::WorldToScreen(cam, {0, 10, 10});
    // tan 45 degrees is 1, so 10 up at 10 deep lies on the edge of the view; y is counted from the
    // bottom, which makes that 720.
    EXPECT_NEAR(p.y, 720, 0.5f);
    // Behind the camera: negative depth (tags hide or mirror on it).
    EXPECT_LT(UIKit::WorldToScreen(cam, {0, 0, -5}).z, 0.0f);
}

TEST(UIKitTest, WrapAngleFoldsIntoMinusPiToPi) {
    const float pi = 3.14159265f;
    // Pairs of input and expected result: 3 pi / 2 - 2 pi = -pi / 2, and 5 pi loses two whole
    // turns to end at pi, which may come out with either sign.
    const std::pair<float, float> cases[] = {
        {0, 0},        {pi / 2, pi / 2},     {3 * pi / 2, -pi / 2}, {-3 * pi / 2, pi / 2},
        {5 * pi, -pi}, {2 * pi + 0.1f, 0.1f}};
    for (const auto& [in, out] : cases) {
        const float got = UIKit::WrapAngle(in);
        // pi and -pi are the same angle.
        EXPECT_TRUE(std::abs(got - out) < 1e-4f ||
                    (std::abs(std::abs(got) - pi) < 1e-4f && std::abs(std::abs(out) - pi) < 1e-4f))
            << in << " -> " << got;
    }
}

} // namespace
} // namespace engine::test
