/*
 * Drives GameLang, which holds the texts, sprite names and fonts of one language, from dictionary
 * text to the labels on screen. A dictionary is four lines of JSON arrays, read in order into
 * StTexts, DyTexts, DBTexts and MissionScripts, and a bad line stops the reading with the earlier
 * lists already replaced. The GameLangInit tests add the enciphered copy in the persistent data
 * folder, which Init reads, or writes from DicFile when there is none. The label tests then look
 * names up in these lists and follow one pass over a whole scene. The data path, the debug mode
 * pointer and TextForDisplay are shared by the process, so tests that set them put them back.
 */
#include "game/lang/GameLang.h"

#include "common/Cipher.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One array for each list, in file order: one static text, two dynamic ones, one database text and
// no mission scripts. "%ready%" has no "Value" and the last line is an empty array, so both of
// these must pass as good input.
const std::string GoodDic = R"([{"Name":"%title%","Value":"Title"}])"
                            "\n"
                            R"([{"Name":"%sys_ok%","Value":"OK"},{"Name":"%ready%"}])"
                            "\n"
                            R"([{"Name":"Oil Drum","Value":"Drum"}])"
                            "\n"
                            R"([])";

// A language whose lists say where they came from, so that a test sees which were replaced.
GameLang SceneLang() {
    // The language code decides the file name, so with fa the fixture below works on Dicfa.txt.
    GameLang lang;
    lang.EnumLang = EnumLangs::fa;
    lang.LangAlign = Alignment::RightToLeft;
    lang.StTexts = {{"scene", "st"}};
    lang.DyTexts = {{"scene", "dy"}};
    lang.DBTexts = {{"scene", "db"}};
    lang.MissionScripts = {{"scene", "ms"}};
    return lang;
}

// How many lists, counted from the first, no longer hold their scene value.
int ReplacedLists(const GameLang& lang) {
    // The order must be that in which the dictionary lines are read, because the count stops at
    // the first list that is still as the scene left it.
    const std::vector<LangText>* lists[] = {&lang.StTexts, &lang.DyTexts, &lang.DBTexts,
                                            &lang.MissionScripts};
    int replaced = 0;
    for (const auto* list : lists) {
        // An empty list counts as replaced, since "[]" is a valid line. For "[]\n[oops\n[]\n[]"
        // StTexts is now empty and counts, DyTexts still holds "scene", and the result is 1.
        if (list->size() == 1 && (*list)[0].Name == "scene")
            break;
        ++replaced;
    }
    return replaced;
}

} // namespace

TEST(GameLangFile, MalformedDictionariesKeepEarlierLists) {
    struct Case {
        const char* what;
        std::string text;
        // Also gives the expected return value: LoadDicText reports true just when all four lists
        // were replaced.
        int replaced;
        const char* logged; // nullptr: nothing logged
    };
    const Case cases[] = {
        {"four good lines", GoodDic, 4, nullptr},
        {"Windows line ends", "[]\r\n[]\r\n[]\r\n[]\r\n", 4, nullptr},
        {"three lines are ignored", "[]\n[]\n[]", 0, nullptr},
        {"three lines and a final line break are ignored", "[]\n[]\n[]\n", 0, nullptr},
        {"empty file", "", 0, nullptr},
        {"bad JSON on line 2", "[]\n[{\"Name\":\"%a%\",}]\n[]\n[]", 1,
         "line 2 of the fa dictionary: not JSON"},
        {"not UTF-8 on line 3", "[]\n[]\n[{\"Name\":\"\xC3\x28\",\"Value\":\"x\"}]\n[]", 2,
         "line 3 of the fa dictionary: not JSON"},
        {"missing Name", "[{\"Value\":\"x\"}]\n[]\n[]\n[]", 0, "entry 0: no text \"Name\""},
        {"Value not a text", "[]\n[{\"Name\":\"%a%\",\"Value\":3}]\n[]\n[]", 1,
         "\"Value\" of \"%a%\" is not a text"},
        {"line 4 not an array", "[]\n[]\n[]\n{}", 3, "line 4 of the fa dictionary: not a JSON array"},
        {"entry not an object", "[\"x\"]\n[]\n[]\n[]", 0, "entry 0: not an object"},
        {"empty line 4", "[]\n[]\n[]\n\n[]", 3, "line 4"},
    };
    for (const Case& c : cases) {
        // A fresh language for each case, otherwise lists replaced by one case would be counted in
        // the next.
        GameLang lang = SceneLang();
        engine::ScopedLogCapture log;
        const bool complete = lang.LoadDicText(c.text);
        EXPECT_EQ(complete, c.replaced == 4) << c.what;
        EXPECT_EQ(ReplacedLists(lang), c.replaced) << c.what;
        if (c.logged) {
            // One line exactly: reading stops at the first error, so later lines add no messages.
            // ASSERT also guards the index below.
            ASSERT_EQ(log.Lines().size(), 1u) << c.what;
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error) << c.what;
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(log.Lines()[0].text.rfind("Dic Init Problem! ", 0), 0u) << log.Lines()[0].text;
            EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.Lines()[0].text;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.what;
        }
    }
}

TEST(GameLangFile, ReadsRecordsAndSerialisesThemBack) {
    GameLang lang;
    ASSERT_TRUE(lang.LoadDicText(GoodDic));
    ASSERT_EQ(lang.DyTexts.size(), 2u);
    EXPECT_EQ(lang.DyTexts[0].Value, "OK");
    EXPECT_EQ(lang.DyTexts[1].Value, ""); // no "Value": empty, as a new record
    EXPECT_EQ(lang.DBTexts[0].Name, "Oil Drum");
    EXPECT_TRUE(lang.MissionScripts.empty());

    // Quotes, Persian letters and a backslash followed by "n" must all survive the JSON escaping.
    // The value holds those two characters, not a line break; they become one only when a label is
    // shown.
    lang.DBTexts.push_back({"Rider", "موتورسوار \"تند\"\\nدوم"});
    GameLang copy;
    ASSERT_TRUE(copy.LoadDicText(lang.SerializeDicText()));
    // Comparing the serialised texts covers all four lists at once.
    EXPECT_EQ(copy.SerializeDicText(), lang.SerializeDicText());
    EXPECT_EQ(copy.DBTexts.back().Value, "موتورسوار \"تند\"\\nدوم");

    test_support::TempFolder temp;
    // The file name takes the code from EnumLang, giving Dicen.txt. This writer stores the plain
    // text, unlike Init, which enciphers what it writes.
    lang.EnumLang = EnumLangs::en;
    lang.SerialieDicFile(temp.Path());
    EXPECT_EQ(test_support::ReadFile(temp / "Dicen.txt"), lang.SerializeDicText());
}

// Gives each test an empty data folder, a pass phrase and a language with scene lists and a
// built-in dictionary. Whether a file already lies at path decides which way Init goes.
class GameLangInit : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any Init, which finds its file through this path.
        engine::Paths::SetPersistentDataPath(temp.Path());
        common::Cipher::SetPassPhrase("dictionary test phrase");
        lang = SceneLang();
        lang.DicFile = GoodDic;
        path = temp / "Dicfa.txt";
    }
    void TearDown() override {
        // Tests point this at a local variable, which is gone once the test body ends, so it must
        // be cleared before anything reads it again.
        ZorvanDebug::GameManagerDebugMode = nullptr;
        engine::Paths::SetPersistentDataPath({});
    }

    test_support::TempFolder temp;
    GameLang lang;
    std::filesystem::path path;
};

TEST_F(GameLangInit, DevicePathMatchesTheDatabaseSetting) {
    // The format is held in two places, and they must agree for a dictionary stored through one to
    // be found through the other. "{0}" stands for the language code.
    EXPECT_EQ(GameLang::LocalDicPathFormat(), CommonDB::LocalDicPath());
    EXPECT_EQ(GameLang::LocalDicPathFormat(), (temp / "Dic{0}.txt").string());
}

TEST_F(GameLangInit, FirstStartWritesTheBuiltInFileEnciphered) {
    // ZorvanDebug keeps only a pointer, so the variable has to live until Init has returned. The
    // next test leaves the pointer null and Init uses the file there too.
    const DebugMODE mode = DebugMODE::NoDebug;
    ZorvanDebug::GameManagerDebugMode = &mode;
    lang.Init();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string stored = test_support::ReadFile(path);
    EXPECT_EQ(stored.find("sys_ok"), std::string::npos); // cipher text, not the dictionary
    EXPECT_EQ(common::Cipher::Decrypt(stored), GoodDic);
    // The first start also loads the dictionary it has just written, so texts are there without a
    // second Init.
    EXPECT_EQ(ReplacedLists(lang), 4);
    EXPECT_EQ(lang.DyTexts[0].Value, "OK");
}

TEST_F(GameLangInit, ReadsTheDownloadedCopy) {
    // Differs from the built-in dictionary on purpose: one dynamic text instead of two, and "Fine"
    // instead of "OK", so the asserts show which of the two was read.
    const std::string downloaded = "[]\n[{\"Name\":\"%sys_ok%\",\"Value\":\"Fine\"}]\n[]\n[]\n";
    test_support::WriteFile(path, common::Cipher::Encrypt(downloaded));
    lang.Init();
    ASSERT_EQ(lang.DyTexts.size(), 1u);
    EXPECT_EQ(lang.DyTexts[0].Value, "Fine");
    EXPECT_EQ(common::Cipher::Decrypt(test_support::ReadFile(path)), downloaded); // left as it was
}

TEST_F(GameLangInit, BrokenDeviceCopiesAreLoggedAndIgnored) {
    struct Case {
        const char* what;
        std::string bytes;
        int replaced;
    };
    const Case cases[] = {
        {"plain text instead of cipher text", GoodDic, 0},
        {"cipher text of another pass phrase", common::Cipher::Encrypt(GoodDic, "other phrase"), 0},
        {"empty file", "", 0},
        {"deciphers to a file broken on line 2", common::Cipher::Encrypt("[]\n[oops\n[]\n[]"), 1},
    };
    for (const Case& c : cases) {
        lang = SceneLang();
        test_support::WriteFile(path, c.bytes);
        // Opened after the file is written, so that just the messages of Init are counted.
        engine::ScopedLogCapture log;
        lang.Init();
        EXPECT_EQ(ReplacedLists(lang), c.replaced) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].text.rfind("Dic Init Problem! ", 0), 0u) << c.what;
        EXPECT_EQ(test_support::ReadFile(path), c.bytes) << c.what; // a stale file waits for a download
    }
}

TEST_F(GameLangInit, UnreadableFolderIsLogged) {
    // Something exists at the path, so this is not a first start, yet it cannot be read as a file.
    // Init has to log that and keep the lists.
    std::filesystem::create_directories(path); // a folder where the file should be
    engine::ScopedLogCapture log;
    lang.Init();
    EXPECT_EQ(ReplacedLists(lang), 0);
    EXPECT_EQ(log.Count("Dic Init Problem! "), 1u);
}

TEST_F(GameLangInit, DebugLevelsUseTheListsAsTheyAreButStillMirror) {
    // At this level Init neither reads nor writes the device file, but the mirroring does not
    // depend on the lists and still runs.
    const DebugMODE mode = DebugMODE::DefaultDebug;
    ZorvanDebug::GameManagerDebugMode = &mode;
    engine::World world;
    engine::Transform& panel = world.CreateObject("panel").transform();
    panel.SetLocalScale({2.0f, 3.0f, 1.0f});
    // The null entry stands for an unset slot and has to be skipped.
    lang.MirrorObjects = {&panel, nullptr};
    lang.Init();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReplacedLists(lang), 0);
    // Mirroring negates x alone: 2 becomes -2 while y stays 3.
    EXPECT_EQ(panel.localScale().x, -2.0f);
    EXPECT_EQ(panel.localScale().y, 3.0f);
}

TEST(GameLangLabels, PlaceholdersAndAlignment) {
    GameLang rtl;
    rtl.LangAlign = Alignment::RightToLeft;
    // "%title%" appears twice and the first entry wins. Its value holds a backslash and an "n",
    // which the label shows as a real line break. "%empty%" has an entry, so it gives an empty
    // text, not the placeholder.
    rtl.StTexts = {{"%title%", "عنوان\\nدوم"}, {"%empty%", ""}, {"%title%", "second"}};
    GameLang ltr = rtl;
    ltr.LangAlign = Alignment::LeftToRight;
    struct Case {
        std::string text;
        std::string shown;
        LabelAlign rtlAlign, ltrAlign;
    };
    // Text and alignment are worked out separately. "%unknown%$Right" finds no value and keeps its
    // whole text, suffix included, yet is still aligned. "$Right" and "$Left" are meant for a
    // right-to-left language and swap sides in a left-to-right one. Any other suffix is dropped
    // with the placeholder and leaves the alignment alone. "%" and "100%" are no placeholders.
    const Case cases[] = {
        {"%title%$Right", "عنوان\nدوم", LabelAlign::Right, LabelAlign::Left},
        {"%title%$Left", "عنوان\nدوم", LabelAlign::Left, LabelAlign::Right},
        {"%title%", "عنوان\nدوم", LabelAlign::Unchanged, LabelAlign::Unchanged},
        {"%empty%$Right", "", LabelAlign::Right, LabelAlign::Left},
        {"%unknown%$Right", "%unknown%$Right", LabelAlign::Right, LabelAlign::Left},
        {"Plain$Left", "Plain$Left", LabelAlign::Left, LabelAlign::Right},
        {"%title%$", "عنوان\nدوم", LabelAlign::Unchanged, LabelAlign::Unchanged},
        {"%title%$Centre", "عنوان\nدوم", LabelAlign::Unchanged, LabelAlign::Unchanged},
        {"%", "%", LabelAlign::Unchanged, LabelAlign::Unchanged},
        {"100%", "100%", LabelAlign::Unchanged, LabelAlign::Unchanged},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases)
        texts.push_back(c.text);
    // The results come back in the order of the input, so one index serves the texts, the cases
    // and both result lists.
    const std::vector<LabelResult> right = rtl.ReplaceLabels(texts);
    const std::vector<LabelResult> left = ltr.ReplaceLabels(texts);
    ASSERT_EQ(right.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(right[i].Text, cases[i].shown) << texts[i];
        EXPECT_EQ(right[i].Align, cases[i].rtlAlign) << texts[i];
        EXPECT_EQ(left[i].Text, cases[i].shown) << texts[i];
        EXPECT_EQ(left[i].Align, cases[i].ltrAlign) << texts[i];
    }
}

TEST(GameLangLabels, SpritesButtonsAndFonts) {
    GameLang lang;
    // The order of the entries matters for buttons. They are tried from the first: "btn next"
    // renames two states at once, then "btn off" matches the disabled sprite and ends the search.
    lang.SpNames = {{"btn next", "btn next fa"}, {"btn off", "btn off fa"}, {"btn hover", "btn hover fa"}};
    lang.Fonts = {{"Latin Bold", "Naskh Bold"}};
    EXPECT_EQ(lang.ReplaceSprite("btn next"), "btn next fa");
    EXPECT_EQ(lang.ReplaceSprite("icon Gold (0)"), "icon Gold (0)");

    ButtonSprites button{"btn next", "btn hover", "btn next", "btn off"};
    lang.ReplaceButtonSprites(button);
    EXPECT_EQ(button.Normal, "btn next fa");
    EXPECT_EQ(button.Pressed, "btn next fa");
    EXPECT_EQ(button.Disabled, "btn off fa");
    EXPECT_EQ(button.Hover, "btn hover"); // its entry comes after the disabled sprite's: not reached

    EXPECT_EQ(lang.ReplaceFont("Latin Bold"), "Naskh Bold");
    // Fonts match by whole name, so "Latin" does not find "Latin Bold". The empty result tells the
    // caller to keep its font.
    EXPECT_FALSE(lang.ReplaceFont("Latin").has_value());
}

TEST(GameLangLabels, TheInterfacePassReachesEveryLabelSpriteAndButtonOfTheWorld) {
    GameLang rtl;
    rtl.LangAlign = Alignment::RightToLeft;
    rtl.StTexts = {{"%title%", "عنوان"}};
    rtl.SpNames = {{"Flag en", "Flag fa"}, {"Button Normal", "Button Normal fa"}};
    rtl.Fonts = {{"Sans", "Persian"}};
    GameLang ltr = rtl;
    ltr.LangAlign = Alignment::LeftToRight;
    // TextForDisplay is static, so it is saved here and restored after the loop. The loop uses
    // only EXPECT, which carries on after a failure; an ASSERT would return early and leave the
    // test function installed.
    auto* const previous = GameLang::TextForDisplay;
    // The brackets show which texts went through the hook and how often: twice would give
    // "[[...]]", and "1/3" must stay bare.
    GameLang::TextForDisplay = [](const std::string& text) { return "[" + text + "]"; };
    for (const GameLang* lang : {&rtl, &ltr}) {
        engine::World world;
        engine::GameObject& screen = world.CreateObject("Screen");
        engine::GameObject& hidden = world.CreateObject("Hidden", &screen);
        hidden.SetActive(false); // inactive parts of screens are translated too
        auto& title = world.CreateObject("Title", &hidden).AddComponent<engine::UILabel>();
        title.text = "%title%$Right";
        auto& plain = world.CreateObject("Plain", &screen).AddComponent<engine::UILabel>();
        plain.text = "1/3";
        plain.font = "SansBold";
        auto& flag = world.CreateObject("Flag", &hidden).AddComponent<engine::UISprite>();
        flag.spriteName = "Flag en";
        auto& button = world.CreateObject("Ok", &screen).AddComponent<engine::UIButton>();
        button.normalSprite = "Button Normal";
        button.disabledSprite = "Button Disabled";

        // The result counts translated label texts only: a font, a sprite and a button sprite
        // change as well, and it is still 1.
        EXPECT_EQ(lang->ApplyToInterface(world), 1);
        EXPECT_EQ(title.text, "[عنوان]") << "the value made ready for display, the suffix dropped";
        EXPECT_EQ(title.alignment, lang == &rtl ? engine::TextAlign::Right : engine::TextAlign::Left);
        // The label's font is not set above, so this relies on its default being "Sans".
        EXPECT_EQ(title.font, "Persian");
        EXPECT_EQ(plain.text, "1/3");
        EXPECT_EQ(plain.font, "SansBold") << "no swap for that font";
        EXPECT_EQ(flag.spriteName, "Flag fa");
        EXPECT_EQ(button.normalSprite, "Button Normal fa");
        EXPECT_EQ(button.disabledSprite, "Button Disabled");

        // A second pass (a screen built later) leaves what was translated alone.
        EXPECT_EQ(lang->ApplyToInterface(screen), 0);
        EXPECT_EQ(title.text, "[عنوان]");
    }
    GameLang::TextForDisplay = previous;
}
