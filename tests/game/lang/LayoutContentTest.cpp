// The packaged menu layouts against the sprites and the dictionaries: every layout builds, every
// sprite it names is in content/ui/sprites, every "%placeholder%" it shows has a value in both
// dictionaries, and the game carries every layout file.
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISprite.h"
#include "game/lang/GameLang.h"
#include "game/menus/MenuLayouts.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Content is read from the source tree, so the result does not depend on the folder the tests are
// started in.
const std::string Root = MC_SOURCE_DIR;

// A sprite's name is its file name without the extension, so "Panel Dark.svg" gives "Panel Dark".
// Subfolders are not searched.
std::set<std::string> SpriteNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Root + "/content/ui/sprites"))
        if (entry.path().extension() == ".svg")
            names.insert(entry.path().stem().string());
    return names;
}

// Only the first list is taken, because that is where GameLang looks up the placeholders of
// labels.
std::map<std::string, std::string> StTexts(const char* file) {
    GameLang lang;
    // EXPECT and not ASSERT, as ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(lang.LoadDicText(test_support::ReadFile(Root + "/content/lang/" + file))) << file;
    std::map<std::string, std::string> out;
    for (const LangText& entry : lang.StTexts)
        out.emplace(entry.Name, entry.Value);
    return out;
}

// What is wrong with one layout text, judged against the sprites and the placeholder lists.
std::vector<std::string> LayoutProblems(const std::string& name, const std::string& text,
                                        const std::set<std::string>& sprites,
                                        const std::vector<std::map<std::string, std::string>>& dictionaries) {
    // Problems are collected and returned, not asserted, so one run shows them all and the last
    // test can pass in broken layouts and look for the complaint.
    std::vector<std::string> problems;
    // The world owns the objects that built points to, so it has to outlive every check below.
    engine::World world;
    engine::GameObject& parent = world.CreateObject("Parent");
    engine::GameObject* built = nullptr;
    try {
        built = &engine::UILayout::BuildFromText(text, parent, name);
    } catch (const std::exception& e) {
        problems.push_back(std::string("does not build: ") + e.what());
        // Without a built tree there is nothing more to look at, so this is the only problem
        // reported.
        return problems;
    }
    auto sprite = [&](const std::string& who, const std::string& sprite) {
        // An empty name means that no sprite was given, which is allowed.
        if (!sprite.empty() && !sprites.count(sprite))
            problems.push_back(who + " names the sprite \"" + sprite + "\", which does not exist");
    };
    for (engine::UISprite* s : built->GetComponentsInChildren<engine::UISprite>(true))
        sprite(s->gameObject().name(), s->spriteName);
    for (engine::UIButton* b : built->GetComponentsInChildren<engine::UIButton>(true))
        for (const std::string* s :
             {&b->normalSprite, &b->hoverSprite, &b->pressedSprite, &b->disabledSprite})
            sprite(b->gameObject().name(), *s);
    for (engine::UILabel* label : built->GetComponentsInChildren<engine::UILabel>(true)) {
        // Without a "$" find returns npos and substr takes the whole text. "%pause_title%$Right"
        // gives the head "%pause_title%" and the suffix "Right".
        const std::string head = label->text.substr(0, label->text.find('$'));
        if (label->text.find('$') != std::string::npos) {
            const std::string suffix = label->text.substr(label->text.find('$') + 1);
            // GameLang drops an unknown suffix of a translated label without a message, so a
            // typing error would show only as wrong alignment. Plain texts are checked too: "Cost
            // $5" would be reported for the suffix "5".
            if (suffix != "Right" && suffix != "Left")
                problems.push_back(label->gameObject().name() + " has the suffix \"$" + suffix + "\"");
        }
        // The size test comes first: front and back need a text that is not empty, and a lone "%"
        // would otherwise pass as both ends of a placeholder.
        if (head.size() < 2 || head.front() != '%' || head.back() != '%')
            continue;
        // Each dictionary is checked by itself, so a placeholder missing from both gives two
        // problems. The number in the message is the position in the list: 0 for English and 1 for
        // Persian in this suite.
        for (std::size_t d = 0; d < dictionaries.size(); ++d) {
            const auto it = dictionaries[d].find(head);
            // A missing entry would show the raw placeholder and an empty one a blank label, so
            // they are reported apart.
            if (it == dictionaries[d].end())
                problems.push_back(label->gameObject().name() + ": no placeholder " + head +
                                   " in dictionary " + std::to_string(d));
            else if (it->second.empty())
                problems.push_back(label->gameObject().name() + ": empty placeholder " + head +
                                   " in dictionary " + std::to_string(d));
        }
    }
    return problems;
}

// Gives "" when there is no problem, so a test can compare with "" and a failure prints the whole
// list, one problem to a line.
std::string Join(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems)
        out += "\n  " + p;
    return out;
}

// Reads the sprite names and dictionaries once for the whole suite. They are static because the
// framework makes a new fixture object for each test; tests share them and must copy before
// changing anything.
class LayoutContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sprites = new std::set<std::string>(SpriteNames());
        // The order sets the dictionary numbers in the messages, and the tests below rely on
        // English being first.
        dictionaries =
            new std::vector<std::map<std::string, std::string>>{StTexts("Dicen.txt"), StTexts("Dicfa.txt")};
    }
    static void TearDownTestSuite() {
        delete sprites;
        delete dictionaries;
    }
    static inline std::set<std::string>* sprites = nullptr;
    static inline std::vector<std::map<std::string, std::string>>* dictionaries = nullptr;
};

} // namespace

TEST_F(LayoutContent, PackagedLayoutsNameOnlyWhatExists) {
    // Stops here if the sprite folder was not read properly, instead of reporting nearly every
    // layout.
    ASSERT_GT(sprites->size(), 100u);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Root + "/content/ui/layouts")) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string name = entry.path().stem().string();
        // Collected for the comparison with the carried names after the loop.
        files.insert(name);
        const std::string text = test_support::ReadFile(entry.path().string());
        EXPECT_EQ(Join(LayoutProblems(name, text, *sprites, *dictionaries)), "") << name;
        // The game carries the same text.
        EXPECT_EQ(std::string(MenuLayouts::Text(name)), text) << name;
    }
    const auto& carried = MenuLayouts::Names();
    // Equal sets catch both a layout file the game does not carry and a carried name whose file is
    // gone. Order plays no part.
    EXPECT_EQ(std::set<std::string>(carried.begin(), carried.end()), files);
    // Every placeholder of the dictionaries has a value in both languages.
    for (const auto& [placeholder, value] : (*dictionaries)[0])
        EXPECT_TRUE((*dictionaries)[1].count(placeholder)) << placeholder << " only in English";
    // The loop above finds keys missing from Persian; this one finds those missing from English.
    for (const auto& [placeholder, value] : (*dictionaries)[1])
        EXPECT_TRUE((*dictionaries)[0].count(placeholder)) << placeholder << " only in Persian";
}

// Tests the check itself: each case breaks the good layout in one place and expects the matching
// complaint.
TEST_F(LayoutContent, TheCheckFindsWhatIsMissing) {
    const std::string good = R"({"name": "Box", "type": "widget", "children": [
        {"name": "Back", "type": "sprite", "sprite": "Panel Dark"},
        {"name": "Ok", "type": "button", "sprite": "Button Normal", "hoverSprite": "Button Hover"},
        {"name": "Title", "type": "label", "text": "%pause_title%$Right"}]})";
    // The good layout must have no problems, or a complaint below could come from something other
    // than the change. It uses real content, so renaming one of these sprites or "%pause_title%"
    // means changing it here too.
    ASSERT_EQ(Join(LayoutProblems("good", good, *sprites, *dictionaries)), "");
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        // Replaces the first occurrence. The text to replace must occur in the layout, since find
        // would otherwise return npos and replace would throw.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    // A copy, so that the dictionaries shared by the suite keep their values.
    std::vector<std::map<std::string, std::string>> emptyValue = *dictionaries;
    emptyValue[1]["%pause_title%"] = "";
    const Case cases[] = {
        {"an unknown sprite", with("Panel Dark", "Panel Darker"), "the sprite \"Panel Darker\""},
        {"an unknown hover sprite", with("Button Hover", "Button Hovered"), "the sprite \"Button Hovered\""},
        {"an unknown placeholder", with("%pause_title%", "%pause_titel%"), "no placeholder %pause_titel%"},
        {"a bad suffix", with("$Right", "$Middle"), "suffix \"$Middle\""},
        {"a layout that does not build", with("\"label\"", "\"lable\""), "does not build"},
    };
    for (const Case& c : cases) {
        const std::string problems = Join(LayoutProblems("broken", c.text, *sprites, *dictionaries));
        // Looks for a part of the text, because one change can give several problems: the misspelt
        // placeholder is missing from both dictionaries.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":" << problems;
    }
    // Kept out of the table because here the layout is good and the dictionary is changed. Only
    // dictionary 1 has the empty value, so the message has to name it.
    const std::string problems = Join(LayoutProblems("good", good, *sprites, emptyValue));
    EXPECT_NE(problems.find("empty placeholder %pause_title% in dictionary 1"), std::string::npos)
        << problems;
}
