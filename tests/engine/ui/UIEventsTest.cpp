#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

// Writes every event it gets into a shared log as "name:event".
class Recorder : public ComponentT<Recorder>,
                 public UIPressHandler,
                 public UIClickHandler,
                 public UIHoverHandler,
                 public UIDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    void OnPress(bool p) override { Put(p ? "press" : "release"); }
    void OnClick() override { Put("click"); }
    void OnHover(bool h) override { Put(h ? "hover" : "unhover"); }
    void OnDragStart(const glm::vec2&) override { Put("dragstart"); }
    void OnDrag(const glm::vec2& d) override {
        // The deltas are summed so that a test can compare the whole drag with the pointer's path,
        // however it was split into frames.
        dragged += d;
        Put("drag");
    }
    void OnDragEnd() override { Put("dragend"); }
    glm::vec2 dragged{0.0f};

private:
    // Entries are told apart by object name alone, so targets within one test need different
    // names.
    void Put(const char* what) { m_log->push_back(gameObject().name() + ":" + what); }
    // Borrowed from the fixture. TearDown destroys the world, and the recorders with it, before
    // the fixture's own members go.
    std::vector<std::string>* m_log;
};

class UIEvents : public UIFixture {
protected:
    // Adds a widget that can be hit because it carries a handler component; raycastTarget is
    // deliberately not set here.
    Recorder& Target(const std::string& name, float x, float y, float w, float h, int depth = 0,
                     GameObject* parent = nullptr) {
        UIWidget& widget = Add(name, x, y, w, h, parent);
        widget.depth = depth;
        return widget.gameObject().AddComponent<Recorder>(&log);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the entries and leaves the log empty in one
        // step.
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UIEvents, TheTopMostTargetGetsThePress) {
    Target("Back", 0, 0, 400, 400, 0);
    Target("Front", 100, 100, 100, 100, 5);
    UIWidget& plain = Add("PlainOnTop", 0, 0, 400, 400); // no handler, not a raycast target
    plain.depth = 50;
    UIWidget& faded = Add("Faded", 0, 0, 400, 400); // a target, but invisible
    faded.depth = 60;
    faded.raycastTarget = true;
    faded.alpha = 0.0f;

    struct Case {
        glm::vec2 at;
        const char* hit;
    };
    // Front covers 100 to 200 on both axes, so (200, 200) checks that the far corner still counts
    // as inside. At (150, 150) both targets are hit and depth 5 wins over 0.
    const Case cases[] = {
        {{150, 150}, "Front"}, {{50, 50}, "Back"}, {{200, 200}, "Front"}, {{500, 500}, nullptr}};
    for (const Case& c : cases) {
        // No frame runs in this test, so the layout is brought up to date by hand before hit
        // testing.
        root->Layout();
        UIWidget* w = UICamera::HitTest(*root, c.at);
        if (!c.hit)
            EXPECT_EQ(w, nullptr);
        else
            EXPECT_EQ(w ? w->gameObject().name() : "none", c.hit) << c.at.x << "," << c.at.y;
    }
    // A clipping panel hides what lies outside it from the pointer as well as from view.
    UIPanel& clip = Add<UIPanel>("Clip", 0, 0, 120, 120);
    // The panel's depth lifts its content above Front although Clipped itself has depth 0.
    clip.depth = 100;
    clip.clipping = true;
    Target("Clipped", 0, 0, 400, 400, 0, &clip.gameObject());
    root->Layout();
    EXPECT_EQ(UICamera::HitTest(*root, {60, 60})->gameObject().name(), "Clipped");
    // The point is inside Clipped's 400 x 400 rectangle but outside the 120 x 120 panel, so the
    // hit falls through to Front.
    EXPECT_EQ(UICamera::HitTest(*root, {150, 150})->gameObject().name(), "Front");
}

TEST_F(UIEvents, MousePressReleaseClickDragAndHoverSequences) {
    Target("A", 0, 0, 100, 100);
    Target("B", 200, 0, 100, 100);

    MouseMove({50, 50});
    // Taking the hover event here keeps it out of the click sequence checked next.
    EXPECT_EQ(Take(), (Log{"A:hover"}));
    Click({50, 50});
    EXPECT_EQ(Take(), (Log{"A:press", "A:release", "A:click"}));

    // Pressed on A, released over B: A hears the release, nobody clicks.
    MouseDown({50, 50});
    // A move of 200 px is far past the drag threshold, so A starts a drag although the pointer is
    // now over B.
    MouseMove({250, 50});
    MouseUp({250, 50});
    const Log moved = Take();
    // Only the first entry has a fixed place here; the rest is checked for being present or
    // absent.
    EXPECT_EQ(moved.front(), "A:press");
    EXPECT_NE(std::find(moved.begin(), moved.end(), "A:release"), moved.end());
    EXPECT_EQ(std::find(moved.begin(), moved.end(), "A:click"), moved.end());
    EXPECT_EQ(std::find(moved.begin(), moved.end(), "B:click"), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), "A:dragstart"), moved.end());
    Frame(); // hover comes back once the button is up
    EXPECT_EQ(Take(), (Log{"A:unhover", "B:hover"}));

    // A small wobble under the threshold is still a click, not a drag.
    MouseDown({20, 20});
    // The pointer moves 4 px across and 3 px up, 5 px in a straight line.
    MouseMove({24, 23});
    MouseUp({24, 23});
    // MouseDown sets the position and the button before the same frame, and the hover change is
    // reported ahead of the press.
    EXPECT_EQ(Take(), (Log{"B:unhover", "A:hover", "A:press", "A:release", "A:click"}));
}

TEST_F(UIEvents, DragDeltasAddUpToThePointerMovementInVirtualPixels) {
    screenWidth = 2560; // scale 2: screen pixels are half virtual pixels
    screenHeight = 1440;
    Recorder& a = Target("A", 0, 0, 100, 100);
    // A covers 0 to 200 in screen pixels at this scale, so the press lands at its centre.
    MouseDown({100, 100});
    MouseMove({140, 100});
    MouseMove({180, 60});
    MouseUp({180, 60});
    // The frame that crosses the threshold reports both the start and a first drag. The release
    // comes before the drag's end, and a finished drag gives no click.
    EXPECT_EQ(Take(),
              (Log{"A:hover", "A:press", "A:dragstart", "A:drag", "A:drag", "A:release", "A:dragend"}));
    // The pointer moved (80, -40) screen pixels, which is (40, -20) virtual. The first delta
    // therefore includes the movement that led up to the threshold: (20, 0) + (20, -20).
    EXPECT_FLOAT_EQ(a.dragged.x, 40.0f);
    EXPECT_FLOAT_EQ(a.dragged.y, -20.0f);
}

TEST_F(UIEvents, TwoTouchesHoldTwoPanelsAtOnce) {
    Target("Left", 0, 0, 640, 720);
    Target("Right", 640, 0, 640, 720);
    input.TouchDown(1, {100, 300});
    input.TouchDown(2, {1100, 300});
    Frame();
    // Touches produce no hover events, unlike the mouse.
    EXPECT_EQ(Take(), (Log{"Left:press", "Right:press"}));
    EXPECT_TRUE(camera->isPointerOverUI());
    // Finger 2 lifts while finger 1 stays down, so presses have to be tracked by touch id.
    input.TouchUp(2, {1100, 300});
    Frame();
    EXPECT_EQ(Take(), (Log{"Right:release", "Right:click"}));
    // A cancelled touch releases without a click.
    input.TouchUp(1, {100, 300}, true);
    Frame();
    EXPECT_EQ(Take(), (Log{"Left:release"}));
    // With both fingers lifted, nothing may still count as being over the UI.
    EXPECT_FALSE(camera->isPointerOverUI());
}

TEST_F(UIEvents, ButtonsClickWithSoundAndShowTheirStates) {
    UISprite& sprite = Add<UISprite>("Btn", 0, 0, 100, 100);
    sprite.spriteName = "btn normal";
    UIButton& button = sprite.gameObject().AddComponent<UIButton>();
    button.hoverSprite = "btn hover";
    button.pressedSprite = "btn pressed";
    button.disabledSprite = "btn off";
    button.defaultColor = {1, 1, 1, 1};
    button.hoverColor = {1, 0, 0, 1};
    button.clickSound = "tick";
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    std::vector<std::pair<std::string, float>> sounds;
    // The hook is static, so it is shared by all buttons, and this lambda refers to a local of
    // this test.
    UIButton::ClickSound = [&](const std::string& clip, float volume) { sounds.emplace_back(clip, volume); };
    // The hook is expected to receive this volume together with the clip name.
    UIKit::SoundVolume = 0.8f;
    Frame(); // Start

    EXPECT_EQ(sprite.spriteName, "btn normal");
    MouseMove({50, 50});
    EXPECT_EQ(button.state(), UIButtonState::Hover);
    EXPECT_EQ(sprite.spriteName, "btn hover");
    EXPECT_EQ(sprite.color, glm::vec4(1, 0, 0, 1));
    // The button state is set without a new position: the pointer stays where the hover put it.
    input.SetMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_EQ(sprite.spriteName, "btn pressed");
    input.SetMouseButton(MouseButton::Left, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, "tick");
    EXPECT_FLOAT_EQ(sounds[0].second, 0.8f);

    button.SetIsEnabled(false);
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sprite.spriteName, "btn off");
    // The menus recolour the bottom bar's buttons by changing these two.
    button.SetIsEnabled(true);
    button.defaultColor = {0, 1, 0, 1};
    // Leaving the button returns it to its normal state, where a defaultColor changed after the
    // start must show.
    MouseMove({500, 500});
    EXPECT_EQ(sprite.color, glm::vec4(0, 1, 0, 1));
    // Clears the static hook before the local vector it writes to goes out of scope.
    UIButton::ClickSound = nullptr;
}

TEST_F(UIEvents, ADeactivatedButtonGetsNoClicks) {
    UISprite& sprite = Add<UISprite>("Btn", 0, 0, 100, 100);
    UIButton& button = sprite.gameObject().AddComponent<UIButton>();
    int clicks = 0;
    button.onClick.push_back([&] {
        ++clicks;
        // The object is switched off while its own click is being delivered; the second click at
        // the same place must not reach it.
        sprite.gameObject().SetActive(false); // a popup closing itself from its button
    });
    Click({50, 50});
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEvents, SliderFollowsTheDragAndReportsChanges) {
    // Bar from x = 100 to 500; value along it.
    UIWidget& bar = Add("Slider", 100, 100, 400, 40);
    UISlider& slider = bar.gameObject().AddComponent<UISlider>();
    UIWidget& fg = Add("Fg", 0, 0, 0, 0, &bar.gameObject());
    // The foreground starts stretched over the whole bar; the slider then moves its right edge to
    // match the value.
    fg.SetAnchors(0, 0, 1, 1);
    fg.SetOffsets(0, 0, 0, 0);
    slider.foreground = &fg;
    std::vector<float> changes;
    slider.onChange.push_back([&](float v) { changes.push_back(v); });
    slider.SetValue(0.0f);
    // Drops whatever setting the start value reported, so that the list holds the drag's changes
    // alone.
    changes.clear();

    MouseDown({200, 120}); // a press sets the value at once
    // (200 - 100) / 400 = 0.25.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    MouseMove({400, 120});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // x = 900 would give (900 - 100) / 400 = 2. The pointer has left the bar, yet the drag still
    // belongs to the slider.
    MouseMove({900, 130}); // past the end: clamped
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    MouseUp({900, 130});
    // One report per changed value: releasing at the same place adds none.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_NEAR(fg.rootRect().xMax, 500.0f, 1e-3f);
    slider.SetValue(0.5f);
    // Half of the 400 px bar puts the edge at 100 + 200 = 300.
    EXPECT_NEAR(fg.rootRect().xMax, 300.0f, 1e-3f);

    slider.numberOfSteps = 5; // 0, .25, .5, .75, 1
    // (190 - 100) / 400 = 0.225, which snaps to the nearest step, 0.25.
    MouseDown({190, 120});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    MouseUp({190, 120});
}

// Sets up a clipped list with a scroll bar beside it. The view shows 300 of 1000 px, which leaves
// 700 px to scroll and gives a thumb of 0.3 of the bar.
class ScrollFixture : public UIEvents {
protected:
    void SetUp() override {
        UIEvents::SetUp();
        // A 200 x 300 view at (100, 100) with ten 100 px rows (1000 px of content).
        UIPanel& view = Add<UIPanel>("View", 100, 100, 200, 300);
        view.clipping = true;
        scroll = &view.gameObject().AddComponent<UIScrollView>();
        // A plain object without a widget: scrolling moves its transform, and the rows below it
        // move along.
        GameObject& content = world->CreateObject("Content", &view.gameObject());
        scroll->content = &content;
        for (int i = 0; i < 10; ++i) {
            UIWidget& row = Add("Row" + std::to_string(i), 0, 0, 0, 0, &content);
            row.SetAnchors(0, 1, 1, 1);
            // Rows hang from the view's top edge and stretch over its width: row 0 spans 0 to 100
            // px below the top, row 9 spans 900 to 1000.
            row.SetOffsets(0, -100.0f * (i + 1), 0, -100.0f * i);
            row.raycastTarget = true;
        }
        UIWidget& barWidget = Add("Bar", 300, 100, 10, 300);
        bar = &barWidget.gameObject().AddComponent<UIScrollBar>();
        bar->fillDirection = UIBarDirection::TopToBottom;
        thumb = &Add("Thumb", 0, 0, 0, 0, &barWidget.gameObject());
        thumb->SetAnchors(0, 0, 1, 1);
        thumb->SetOffsets(0, 0, 0, 0);
        bar->foreground = thumb;
        scroll->verticalScrollBar = bar;
        // One frame lets the new components start and the bar take its size before a test looks at
        // them.
        Frame();
    }
    // 0 is the top of the list; the value grows as later rows come into view, and is negative when
    // pulled past the top.
    float ContentY() const { return scroll->content->transform().localPosition().y; }
    UIScrollView* scroll = nullptr;
    UIScrollBar* bar = nullptr;
    UIWidget* thumb = nullptr;
};

TEST_F(ScrollFixture, DraggingScrollsThroughRowsAndTheBarFollows) {
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    EXPECT_NEAR(bar->barSize, 0.3f, 1e-4f);
    // Drag up by 200 px, starting on a row (rows are targets; the drag goes to the view).
    MouseDown({200, 150});
    MouseMove({200, 250});
    MouseMove({200, 350});
    EXPECT_NEAR(ContentY(), 200.0f, 1e-3f);
    MouseUp({200, 350});
    // 240 frames at 1/60 s are four seconds, time for the momentum to run out.
    for (int i = 0; i < 240; ++i)
        Frame();
    // Momentum carried it further, but never past the end (700 px of scrolling).
    EXPECT_GT(ContentY(), 200.0f);
    EXPECT_LE(ContentY(), 700.0f + 0.5f);
    EXPECT_NEAR(bar->value(), ContentY() / 700.0f, 1e-3f);
    // The thumb is 30 % of the bar, moved down by the value.
    EXPECT_NEAR(thumb->rootRect().height(), 90.0f, 0.1f);
}

TEST_F(ScrollFixture, PulledPastTheTopItSpringsBack) {
    MouseDown({200, 350});
    MouseMove({200, 250});
    MouseMove({200, 150}); // drags the content down: past the top, at half speed
    // The pointer moved 200 px down, so a value strictly between -200 and 0 shows that the pull is
    // resisted.
    const float pulled = ContentY();
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);
    MouseUp({200, 150});
    float last = pulled;
    // Two seconds of frames, with the position compared from one frame to the next.
    for (int i = 0; i < 120; ++i) {
        Frame();
        EXPECT_GE(ContentY(), last - 1e-3f); // heading back all the way, no bounce beyond
        last = ContentY();
    }
    EXPECT_NEAR(ContentY(), 0.0f, 0.01f);
    EXPECT_NEAR(scroll->Overshoot().y, 0.0f, 0.01f);
}

TEST_F(UIEvents, TextFieldTakesTypedTextOnlyWhileSelected) {
    UILabel& label = Add<UILabel>("Name", 0, 0, 300, 50);
    UIInput& field = label.gameObject().AddComponent<UIInput>();
    field.defaultText = "Your name";
    // The limit counts letters, not bytes: the value accepted below has five letters in seven
    // bytes.
    field.characterLimit = 5;
    std::string submitted;
    field.onSubmit.push_back([&](const std::string& v) { submitted = v; });
    Frame();
    EXPECT_EQ(label.text, "Your name");

    UIKit::FeedText("ignored");
    Frame();
    // The default text is shown through the label and is not part of the value, which stays empty.
    EXPECT_EQ(field.value(), "");
    Click({100, 25});
    ASSERT_TRUE(field.isSelected());
    EXPECT_TRUE(UIKit::WantsTextInput());
    UIKit::FeedText("\xD8\xB3\xD9\x84"); // two Persian letters, four bytes
    UIKit::FeedText("ab\ncdef");         // the line break is dropped, the limit cuts the rest
    Frame();
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of the \x84 escape.
    EXPECT_EQ(field.value(), "\xD8\xB3\xD9\x84"
                             "abc");
    input.SetKey(Key::Backspace, true);
    Frame();
    // The key goes up again before the next press, since a deletion belongs to the press and not
    // to the key being held.
    input.SetKey(Key::Backspace, false);
    EXPECT_EQ(field.value(), "\xD8\xB3\xD9\x84"
                             "ab");
    // Three more presses remove b, then a, then the second Persian letter.
    input.SetKey(Key::Backspace, true);
    Frame();
    input.SetKey(Key::Backspace, false);
    input.SetKey(Key::Backspace, true);
    Frame();
    input.SetKey(Key::Backspace, false);
    input.SetKey(Key::Backspace, true);
    Frame(); // removes the whole second letter, not half of it
    input.SetKey(Key::Backspace, false);
    EXPECT_EQ(field.value(), "\xD8\xB3");
    // Return submits the current value and also ends the selection.
    input.SetKey(Key::Return, true);
    Frame();
    input.SetKey(Key::Return, false);
    EXPECT_EQ(submitted, "\xD8\xB3");
    EXPECT_FALSE(field.isSelected());
    EXPECT_FALSE(UIKit::WantsTextInput());

    // Clicking elsewhere takes the focus away.
    Click({100, 25});
    EXPECT_TRUE(field.isSelected());
    // No widget lies at this point; the field covers 300 x 50 in the corner.
    Click({900, 600});
    EXPECT_FALSE(field.isSelected());
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(ScrollFixture, AValueWrittenIntoTheBarScrollsTheContentThere) {
    bar->SetValue(0.5f); // a screen opening at a remembered place
    Frame();
    EXPECT_NEAR(ContentY(), 350.0f, 0.5f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    bar->SetValue(1.0f);
    Frame();
    EXPECT_NEAR(ContentY(), 700.0f, 0.5f);
    // The view's own writes are not followed back: dragging still works from there.
    MouseDown({200, 350});
    MouseMove({200, 250});
    MouseMove({200, 150});
    EXPECT_LT(ContentY(), 700.0f);
    MouseUp({200, 150});
}

TEST_F(UIEvents, AWidgetIgnoringInputSwallowsPressesForItselfAndBelow) {
    // A home button under a popup whose panel holds a button.
    UISprite& under = Add<UISprite>("Under", 0, 0, 400, 400);
    int underClicks = 0;
    under.gameObject().AddComponent<UIButton>().onClick.push_back([&] { ++underClicks; });
    UIWidget& popup = Add("Popup", 0, 0, 400, 400);
    popup.depth = 10;
    popup.raycastTarget = true;
    UISprite& inner = Add<UISprite>("Inner", 100, 100, 100, 100, &popup.gameObject());
    inner.depth = 11;
    int innerClicks = 0;
    inner.gameObject().AddComponent<UIButton>().onClick.push_back([&] {
        ++innerClicks;
        popup.ignoreInput = true; // the popup starts fading out: still drawn, no longer pressable
    });
    Click({150, 150});
    Click({150, 150}); // the second tap of a double tap, during the fade
    Click({300, 300}); // beside the button: swallowed too, not passed to what is below
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(underClicks, 0);
    popup.ignoreInput = false;
    Click({150, 150});
    EXPECT_EQ(innerClicks, 2);
}

} // namespace
} // namespace engine::test
