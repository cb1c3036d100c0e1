// Rows copied from a template keep their own click handlers; a spring mover brings a scroll
// view's content to a target and gives way to the player's drag.
#include "tests/engine/ui/UIFixture.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpringPanel.h"

namespace engine::test {
namespace {

// Checks copied rows and the spring mover by running real frames and pointer input. UIRows::Make
// copies a template and hands each copy to a callback, where UIRows::Bind attaches a handler to a
// named child. UISpringPanel::Begin aims a mover at a position for a scroll view's content; frames
// then carry it there until it arrives or a drag stops it.
class UIRowsTest : public UIFixture {};

TEST_F(UIRowsTest, CopiesCallTheirOwnHandlersNeverTheTemplates) {
    UIWidget& list = Add("List", 0, 0, 1280, 720);
    UIWidget& sample = Add("Row", 100, 600, 200, 80, &list.gameObject());
    UIWidget& hit = Add("btnGo", 0, 0, 200, 80, &sample.gameObject());
    auto& button = hit.gameObject().AddComponent<UIButton>();
    std::vector<int> clicks;
    // No copy has index -1, so a template handler that came along with a copy would show up in
    // clicks.
    button.onClick.push_back([&] { clicks.push_back(-1); }); // the template's own handler

    const auto rows =
        UIRows::Make(sample.gameObject(), 3, {0.0f, -100.0f, 0.0f}, [&](GameObject& row, int i) {
            row.GetComponent<UIWidget>()->uid = 10 + i;
            // The index is captured by value since the click comes after this callback has
            // returned; clicks outlives the handlers and can be captured by reference.
            EXPECT_TRUE(UIRows::Bind(row, "btnGo", [&clicks, i] { clicks.push_back(i); }));
        });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(sample.gameObject().activeSelf());
    Frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rows[i]->activeInHierarchy());
        EXPECT_EQ(rows[i]->GetComponent<UIWidget>()->uid, 10 + i);
        EXPECT_FLOAT_EQ(rows[i]->transform().localPosition().y, -100.0f * i);
    }
    // Row 2 sits 200 px below the template: (100..300, 400..480).
    Click({150, 440});
    // Row 0 keeps the template's place, y = 600 to 680. The template is inactive by now, so the
    // copy takes the click.
    Click({150, 640});
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
    EXPECT_FALSE(UIRows::Bind(*rows[0], "btnMissing", [] {}));
    // The callback's uid must land on the copies and leave the template untouched.
    EXPECT_FALSE(sample.uid.has_value());
}

class SpringTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UIPanel& view = Add<UIPanel>("View", 100, 100, 400, 200);
        scroll = &view.gameObject().AddComponent<UIScrollView>();
        scroll->movement = UIScrollMovement::Horizontal;
        scroll->restrictWithinBounds = false;
        GameObject& content = world->CreateObject("Content", &view.gameObject());
        scroll->content = &content;
        for (int i = 0; i < 6; ++i) {
            // Cards start every 300 px, so a content x of -900 brings Card3 to the view's left
            // edge.
            UIWidget& card = Add("Card" + std::to_string(i), 300.0f * i, 0, 280, 200, &content);
            card.raycastTarget = true;
        }
        Frame();
    }
    float X() const { return scroll->content->transform().localPosition().x; }
    UIScrollView* scroll = nullptr;
};

TEST_F(SpringTest, ArrivesExactlyAndSwitchesOff) {
    int finished = 0;
    // Begin takes the scroll view's object, while the target is a local position for its content.
    UISpringPanel* spring = UISpringPanel::Begin(scroll->gameObject(), {-900.0f, 0.0f, 0.0f});
    ASSERT_NE(spring, nullptr);
    spring->onFinished = [&] { ++finished; };
    float last = X();
    // The cap of 240 frames, four seconds, ends the test even if the mover never arrives.
    for (int i = 0; i < 240 && spring->enabled(); ++i) {
        Frame();
        EXPECT_LE(X(), last + 1e-3f); // straight there, no overshoot back
        EXPECT_GE(X(), -900.0f);
        last = X();
    }
    EXPECT_FLOAT_EQ(X(), -900.0f);
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(finished, 1);
    // Aimed again: the same mover, re-enabled.
    EXPECT_EQ(UISpringPanel::Begin(scroll->gameObject(), {-300.0f, 0.0f, 0.0f}), spring);
    EXPECT_TRUE(spring->enabled());
}

TEST_F(SpringTest, ADragTakesOver) {
    UISpringPanel* spring = UISpringPanel::Begin(scroll->gameObject(), {-1200.0f, 0.0f, 0.0f});
    ASSERT_NE(spring, nullptr);
    Frame();
    MouseDown({300, 200});
    // The pointer moves right while the spring pulls left, so the two work against each other.
    MouseMove({340, 200});
    MouseMove({380, 200});
    EXPECT_FALSE(spring->enabled());
    // Read before the button goes up, so movement after the release cannot affect the check.
    const float held = X();
    MouseUp({380, 200});
    EXPECT_GT(held, -1200.0f);
}

// Begin returns null twice for different reasons: first there is no scroll view, then there is one
// whose content was never set.
TEST(UISpringPanelNoView, NeedsAScrollViewWithContent) {
    World world;
    GameObject& object = world.CreateObject("Plain");
    EXPECT_EQ(UISpringPanel::Begin(object, {1.0f, 0.0f, 0.0f}), nullptr);
    object.AddComponent<UIScrollView>();
    EXPECT_EQ(UISpringPanel::Begin(object, {1.0f, 0.0f, 0.0f}), nullptr);
}

} // namespace
} // namespace engine::test
