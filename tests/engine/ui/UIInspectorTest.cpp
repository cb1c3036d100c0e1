// What the inspector reports a finger could press, and its taps through the UI camera.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIInspector.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

// Builds small screens under the fixture's root and checks the list that
// UIInspector::VisibleControls reports, then sends taps through the fixture's InputState. Button
// makes each test button append its name to clicks, so a test can read there which presses really
// arrived. VisibleNames and Find take a fresh list from the world on each call. Tests run a Frame
// after building or changing widgets and before querying them.
class Inspector : public UIFixture {
protected:
    // A button with a label inside, as the layouts make them.
    UIButton& Button(const std::string& name, float x, float y, float w, float h,
                     const std::string& text = "", GameObject* parent = nullptr) {
        UIWidget& widget = Add(name, x, y, w, h, parent);
        UIButton& button = widget.gameObject().AddComponent<UIButton>();
        // The name is captured by value because the handler runs in a later Frame, when the
        // reference parameter may no longer be valid.
        button.onClick.push_back([this, name] { clicks.push_back(name); });
        if (!text.empty()) {
            UILabel& label = Add<UILabel>("Text", 0, 0, 0, 0, &widget.gameObject());
            label.SetAnchors(0, 0, 1, 1);
            label.text = text;
        }
        return button;
    }
    // Keeps the inspector's order, so comparing with a Names list checks the order as well as
    // which controls are present.
    std::vector<std::string> VisibleNames() {
        std::vector<std::string> out;
        for (const UIControlInfo& c : UIInspector::VisibleControls(*world))
            out.push_back(c.name);
        return out;
    }
    // The result points into last, so the next Find call invalidates it; use it up or copy it
    // before then. With duplicate names the first match wins, and an unknown name gives null.
    const UIControlInfo* Find(const std::string& name) {
        last = UIInspector::VisibleControls(*world);
        for (const UIControlInfo& c : last)
            if (c.name == name)
                return &c;
        return nullptr;
    }
    std::vector<std::string> clicks;
    std::vector<UIControlInfo> last;
};

using Names = std::vector<std::string>;

// Seven controls are made and four are expected. The three left out are each hidden in a different
// way: inactive, zero alpha, or outside the screen.
TEST_F(Inspector, ListsWhatAFingerCouldPressWithItsTextKindAndPlace) {
    GameObject& screen = world->CreateObject("Screen", &root->gameObject());
    Button("btnGo", 100, 100, 200, 80, "GO", &screen);
    Button("btnOff", 400, 100, 200, 80, "Later", &screen).SetIsEnabled(false);
    UILabel& nameField = Add<UILabel>("txtName", 700, 100, 300, 60, &screen);
    nameField.gameObject().AddComponent<UIInput>().defaultText = "Your name";
    Add("sldVolume", 100, 300, 300, 40, &screen).gameObject().AddComponent<UISlider>();
    Button("btnHidden", 100, 500, 100, 50, "", &screen).gameObject().SetActive(false);
    Button("btnFaded", 300, 500, 100, 50, "", &screen).gameObject().GetComponent<UIWidget>()->alpha = 0.0f;
    // Starts at x = 1400, past the right edge of the 1280 px wide virtual screen, so no finger
    // could reach it.
    Button("btnOffScreen", 1400, 500, 100, 50, "", &screen);
    Frame();

    EXPECT_EQ(VisibleNames(), (Names{"btnGo", "btnOff", "txtName", "sldVolume"}));
    // This pointer is read only up to the centre check, because the Find calls after that refill
    // last.
    const UIControlInfo* go = Find("btnGo");
    ASSERT_NE(go, nullptr);
    // The path begins below the UI root, whose own name is not part of it.
    EXPECT_EQ(go->path, "Screen/btnGo");
    EXPECT_EQ(go->text, "GO");
    EXPECT_EQ(go->kind, UIControlKind::Button);
    EXPECT_TRUE(go->enabled);
    EXPECT_FALSE(go->uid.has_value());
    // The rectangle holds edges, not a size: 100 + 200 = 300 and 100 + 80 = 180. Its centre is
    // then ((100 + 300) / 2, (100 + 180) / 2) = (200, 140).
    EXPECT_EQ(go->rect, (UIRect{100, 100, 300, 180}));
    EXPECT_EQ(go->centre, glm::vec2(200, 140));
    EXPECT_FALSE(Find("btnOff")->enabled) << "a disabled button is shown, greyed";
    EXPECT_EQ(Find("txtName")->kind, UIControlKind::Input);
    // Nothing has been typed, so the reported text is the field's default text.
    EXPECT_EQ(Find("txtName")->text, "Your name");
    EXPECT_EQ(Find("sldVolume")->kind, UIControlKind::Slider);
    EXPECT_STREQ(ToString(UIControlKind::Scroll), "scroll");

    // A popup over the screen: a full-screen shade that takes presses, and its own button.
    GameObject& popup = world->CreateObject("Popup", &root->gameObject());
    UIPanel& panel = Add<UIPanel>("Shade", 0, 0, 1280, 720, &popup);
    panel.depth = 10;
    // Being a raycast target lets the plain panel cover the controls below it. It has no button,
    // slider or other control on it, so it is not listed itself.
    panel.raycastTarget = true;
    Button("btnClose", 540, 300, 200, 80, "Close", &panel.gameObject());
    Frame();
    EXPECT_EQ(VisibleNames(), (Names{"btnClose"})) << "the shade covers the screen's controls";
    // Hiding the popup's parent takes the shade and its button away together, and the same four
    // controls must return in the same order.
    popup.SetActive(false);
    Frame();
    EXPECT_EQ(VisibleNames(), (Names{"btnGo", "btnOff", "txtName", "sldVolume"}));
}

TEST_F(Inspector, RowsOfAListCarryTheirUidDownToTheirButtons) {
    UIPanel& view = Add<UIPanel>("List", 100, 100, 400, 300);
    view.clipping = true;
    auto& scroll = view.gameObject().AddComponent<UIScrollView>();
    GameObject& content = world->CreateObject("Content", &view.gameObject());
    scroll.content = &content;
    for (int i = 0; i < 5; ++i) {
        // Row i starts at y = 300 - 100 * (i + 1): row 0 at 200, row 2 at 0, row 3 at -100. The
        // view is 300 px high, so rows 3 and 4 lie wholly below it.
        UIWidget& row = Add("Row", 0, 300.0f - 100.0f * (i + 1), 400, 100, &content);
        // The uid is set on the row alone; the button inside must report it as its own.
        row.uid = 40 + i;
        Button("btnBuy", 250, 20, 120, 60, "Buy " + std::to_string(i), &row.gameObject());
    }
    Frame();
    // Three rows show; the other two are clipped away below the view.
    std::vector<int> uids;
    std::string texts;
    for (const UIControlInfo& c : UIInspector::VisibleControls(*world)) {
        if (c.name == "btnBuy") {
            ASSERT_TRUE(c.uid.has_value());
            uids.push_back(*c.uid);
            texts += c.text + ";";
            EXPECT_EQ(c.path, "List/Content/Row/btnBuy");
        } else {
            // Rows are plain widgets and are not listed, so the only other entry allowed is the
            // scroll view.
            EXPECT_EQ(c.name, "List");
            EXPECT_EQ(c.kind, UIControlKind::Scroll);
            EXPECT_EQ(c.text, "") << "a list's text is its rows'";
        }
    }
    EXPECT_EQ(uids, (std::vector<int>{40, 41, 42}));
    EXPECT_EQ(texts, "Buy 0;Buy 1;Buy 2;");
}

TEST_F(Inspector, ATapIsOneTouchDownAndUpThroughTheHitTest) {
    Button("btnGo", 100, 100, 200, 80, "GO");
    UILabel& field = Add<UILabel>("txtName", 700, 100, 300, 60);
    UIInput& input_ = field.gameObject().AddComponent<UIInput>();
    screenWidth = 2560; // a screen of twice the virtual size: taps are in virtual pixels
    screenHeight = 1440;
    Frame();

    // A copy, not a pointer into last, so later Find calls cannot disturb it.
    const UIControlInfo go = *Find("btnGo");
    EXPECT_EQ(UIInspector::HitName(*root, go.centre), "btnGo");
    // At scale 2 the virtual centre (200, 140) is screen pixel (400, 280), so the tap only lands
    // if it is converted.
    UIInspector::Tap(input, *root, go.centre);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnGo"})) << "pressed and released within one frame";
    // Each tap gets its own Frame, which routes the touch and then clears the input's edges. One
    // tap before and two here make three clicks.
    UIInspector::Tap(input, *root, go.centre);
    Frame();
    UIInspector::Tap(input, *root, go.centre);
    Frame();
    EXPECT_EQ(clicks.size(), 3u) << "two taps in two frames: a double tap";

    UIInspector::Tap(input, *root, Find("txtName")->centre);
    Frame();
    EXPECT_TRUE(input_.isSelected()) << "a tap on a text field focuses it";
    // This point is above both widgets, which end at y = 180 and y = 160, so it hits neither.
    UIInspector::Tap(input, *root, {640, 600});
    Frame();
    EXPECT_FALSE(input_.isSelected()) << "a tap on nothing takes the focus away";
    EXPECT_EQ(UIInspector::HitName(*root, {640, 600}), "");
    EXPECT_EQ(clicks.size(), 3u);
}

} // namespace
} // namespace engine::test
