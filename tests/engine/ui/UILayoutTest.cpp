/*
 * Turns JSON layout text into widget trees and checks the result from the outside. One well-formed
 * document is built under the fixture's root, then its objects are looked up by path and their
 * components compared with the JSON. A table of broken documents goes through the same entry
 * point, where the error text and the world's object count show that each was refused before
 * anything was created. The last test takes the file route, from a document written to a temporary
 * folder.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/TempFolder.h"

namespace engine::test {
namespace {

// Several nodes refer to others by path, so the links matter as much as the values. Gauge and Bar
// name their own child as foreground, List names its child Items as content, and "../Bar" climbs
// from List to a sibling that appears later in the array. Renaming or moving a node means changing
// these strings and the Find paths in the test below.
const char* kGood = R"({
  "name": "HUD", "type": "widget", "anchors": "fill",
  "children": [
    { "name": "Top Container", "type": "widget",
      "anchors": { "left": [0, 0], "right": [1, 0], "bottom": [1, -100], "top": [1, 0] },
      "children": [
        { "name": "lblLap", "type": "label", "at": [0, 1], "offset": [10, -10], "size": [200, 40], "pivot": [0, 1],
          "text": "%lap%$Right", "font": "SansBold", "fontSize": 30, "align": "right", "color": "#FF8000",
          "depth": 3, "alpha": 0.5 },
        { "name": "btnPause", "type": "button", "at": [1, 0.5], "size": [80, 80], "sprite": "icon Pause",
          "hoverSprite": "icon Pause hover", "disabledSprite": "icon Pause off", "hoverColor": [1, 0, 0],
          "clickSound": "click", "rotation": 90, "scale": [-1, 1] }
      ] },
    { "name": "Gauge", "type": "progressbar", "size": [300, 20], "value": 0.25, "foreground": "Fill",
      "children": [ { "name": "Fill", "type": "sprite", "anchors": "fill", "sprite": "bar",
                      "spriteType": "filled", "fillDirection": "radial" } ] },
    { "name": "List", "type": "scrollview", "size": [300, 400], "movement": "vertical",
      "content": "Items", "verticalBar": "../Bar",
      "children": [ { "name": "Items", "type": "empty" } ] },
    { "name": "Bar", "type": "scrollbar", "size": [10, 400], "direction": "topToBottom", "barSize": 0.5,
      "foreground": "Thumb", "children": [ { "name": "Thumb", "type": "sprite", "anchors": "fill" } ] },
    { "name": "Volume", "type": "slider", "size": [300, 30], "steps": 5, "active": false },
    { "name": "Name", "type": "input", "size": [300, 40], "defaultText": "Name", "limit": 12, "rtl": true }
  ]
})";

TEST_F(UIFixture, LayoutBuildsTheTreeWithItsProperties) {
    GameObject& hud = UILayout::BuildFromText(kGood, root->gameObject());
    EXPECT_EQ(hud.name(), "HUD");
    EXPECT_EQ(&hud.transform().parent()->gameObject(), &root->gameObject());

    // Find takes a slash-separated path relative to the HUD object, and spaces in a name are kept
    // as they are.
    auto* lap = hud.transform().Find("Top Container/lblLap")->gameObject().GetComponent<UILabel>();
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->text, "%lap%$Right");
    EXPECT_EQ(lap->font, "SansBold");
    EXPECT_EQ(lap->alignment, TextAlign::Right);
    // The middle pair of #FF8000 is hex 80, which is 128, so green is 128/255 and not exactly 0.5.
    EXPECT_FLOAT_EQ(lap->color.g, 128.0f / 255.0f);
    EXPECT_EQ(lap->depth, 3);
    // Pinned by its top-left corner 10 px in from the container's top-left.
    const UIRect r = lap->rootRect();
    // Root coordinates count upwards from the bottom-left. The left edge is 0 + 10 = 10, and the
    // offset of -10 brings the top edge down from 720 to 710. The pivot [0, 1] makes the offset
    // apply to that corner, so the size of 200 extends to the right.
    EXPECT_NEAR(r.xMin, 10, 1e-3f);
    EXPECT_NEAR(r.yMax, 710, 1e-3f);
    EXPECT_NEAR(r.width(), 200, 1e-3f);

    GameObject& pause = hud.transform().Find("Top Container/btnPause")->gameObject();
    auto* button = pause.GetComponent<UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalSprite, "icon Pause");
    EXPECT_EQ(button->disabledSprite, "icon Pause off");
    // The JSON gives three numbers for this colour; the missing alpha becomes 1.
    EXPECT_EQ(button->hoverColor, glm::vec4(1, 0, 0, 1));
    // The one "sprite" key reaches two components on the same object: the button's normal sprite
    // and the UISprite that shows it.
    EXPECT_EQ(pause.GetComponent<UISprite>()->spriteName, "icon Pause");
    // A negative scale must survive loading, since it mirrors the widget.
    EXPECT_FLOAT_EQ(pause.transform().localScale().x, -1.0f);

    auto* gauge = hud.transform().Find("Gauge")->gameObject().GetComponent<UIProgressBar>();
    ASSERT_NE(gauge, nullptr);
    auto* fill = hud.transform().Find("Gauge/Fill")->gameObject().GetComponent<UISprite>();
    EXPECT_EQ(gauge->foreground, fill);
    // Fill sets no fillAmount in the JSON. The 0.25 is the gauge's "value", pushed into its
    // foreground sprite during the build, with no frame run in between.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_EQ(fill->fillDirection, UIFillDirection::Radial360);

    auto* list = hud.transform().Find("List")->gameObject().GetComponent<UIScrollView>();
    ASSERT_NE(list, nullptr);
    // The document never asks for clipping: the scrollview type brings its own UIPanel with
    // clipping switched on.
    EXPECT_TRUE(list->GetComponent<UIPanel>()->clipping);
    EXPECT_EQ(list->content, &hud.transform().Find("List/Items")->gameObject());
    // The path starts at List itself, so ".." is HUD and Bar is found beside List. The link holds
    // the scroll bar component, whereas content holds the object.
    EXPECT_EQ(list->verticalScrollBar, hud.transform().Find("Bar")->gameObject().GetComponent<UIScrollBar>());

    GameObject& volume = hud.transform().Find("Volume")->gameObject();
    // An inactive node is still built and Find still returns it; only its active flag differs.
    EXPECT_FALSE(volume.activeSelf());
    EXPECT_EQ(volume.GetComponent<UISlider>()->numberOfSteps, 5);
    // An input node carries a UILabel on the same object, and "rtl" ends up on that label.
    EXPECT_TRUE(hud.transform().Find("Name")->gameObject().GetComponent<UILabel>()->rightToLeft);
}

// Each document has one mistake, and the error must tell the author of the layout which node it is
// in. Node names are joined from the top, as in A/B/C.
TEST_F(UIFixture, MalformedLayoutsNameTheNodeAndBuildNothing) {
    struct Case {
        const char* doc;
        const char* message; // part of the error text
    };
    // The cases cover unknown types and keys, wrong kinds, values out of range, conflicting or
    // incomplete anchors, and bad references. A node without a name is reported under its parent's
    // path. The verticalBar case names a node that exists but is a sprite, so a reference is
    // checked for its type as well as its presence. Truncated text fails in the parser, while [1,
    // 2] parses and fails for not being an object.
    const Case cases[] = {
        {R"({"name": "A", "type": "widget", "children": [{"name": "B", "type": "knob"}]})",
         "A/B: unknown type \"knob\""},
        {R"({"name": "A", "type": "label", "colour": "#fff"})", "A: unknown key \"colour\""},
        {R"({"name": "A", "type": "label", "align": "middle"})", "A: 'align' has no value \"middle\""},
        {R"({"name": "A", "type": "sprite", "fillAmount": 2})", "A: 'fillAmount' must be between 0 and 1"},
        {R"({"name": "A", "type": "widget", "alpha": "half"})", "A: 'alpha' must be a number"},
        {R"({"name": "A", "type": "widget", "color": "#12345G"})", "A: 'color' must be"},
        {R"({"name": "A", "type": "widget", "size": [10]})", "A: 'size' must be an array of 2 numbers"},
        {R"({"name": "A", "type": "widget", "anchors": {"left": [0, 0], "right": [1, 0], "top": [1, 0]}})",
         "A: 'anchors' lacks \"bottom\""},
        {R"({"name": "A", "type": "widget", "anchors": "fill", "size": [1, 1]})", "cannot be combined"},
        {R"({"name": "A", "type": "progressbar", "foreground": "Missing"})",
         "names \"Missing\", which is not in"},
        {R"({"name": "A", "type": "widget", "children": [{"type": "widget"}]})", "A: a node has no \"name\""},
        {R"({"name": "A", "type": "widget", "children": {"name": "B"}})", "A: 'children' must be an array"},
        {R"({"name": "A", "type": "widget", "children": [{"name": "B", "type": "label",
             "children": [{"name": "C", "type": "label", "fontSize": -3}]}]})",
         "A/B/C: 'fontSize' must be between"},
        {R"({"name": "A", "type": "scrollview", "verticalBar": "X", "children": [{"name": "X", "type": "sprite"}]})",
         "'verticalBar' must name a scrollbar"},
        {R"({"name": "A", "type": "widget", "depth": 1.5})", "A: 'depth' must be a whole number"},
        {R"({"name": "A", "type": "widget",)", "not valid JSON"},
        {R"([1, 2])", "a node must be a JSON object"},
    };
    // Taken once, after the fixture has made its own objects, so any object left by any case shows
    // up as a difference.
    const std::size_t before = world->objectCount();
    for (const Case& c : cases) {
        try {
            // The third argument names the source of the text, and every message has to repeat it.
            UILayout::BuildFromText(c.doc, root->gameObject(), "test.json");
            // Reached only when no exception came. It records a failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const std::runtime_error& e) {
            // Only a fragment is compared, which leaves the wording around it free to change; on
            // failure the full message is printed.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
        }
        // The error came before the first object: nothing is left half-built.
        EXPECT_EQ(world->objectCount(), before) << c.doc;
    }
    // A file that cannot be read raises the same exception type as a malformed document, so
    // callers need one handler.
    EXPECT_THROW(UILayout::BuildFromFile("/nonexistent/layout.json", root->gameObject()), std::runtime_error);
}

TEST_F(UIFixture, LayoutFilesLoadFromDisk) {
    const test_support::TempFolder folder;
    const auto path = folder / "layout.json";
    test_support::WriteFile(path, R"({"name": "Toast", "type": "label", "text": "hi"})");
    // The returned object is the layout's top node itself, so its label is read directly without a
    // Find.
    GameObject& go = UILayout::BuildFromFile(path.string(), root->gameObject());
    EXPECT_EQ(go.GetComponent<UILabel>()->text, "hi");
}

} // namespace
} // namespace engine::test
