// Persian as the menus show it: GUIManager::LangFix turns the logical text into presentation
// forms in display order, and the text engine draws it. Joined letters must touch on screen.
#include "engine/text/TextEngine.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/TextFormat.h"
#include "tests/engine/text/TextTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace texttest;

namespace {

class PersianRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        lang.EnumLang = EnumLangs::fa;
        lang.LangAlign = Alignment::RightToLeft;
        previous = GameDic::Lang;
        GameDic::Lang = &lang;
        ASSERT_TRUE(text.LoadFont("Sans", SansPath));
        ASSERT_TRUE(text.LoadFont("Persian", PersianPath));
        style.font = "Persian";
        style.pixelSize = 64;
    }
    void TearDown() override { GameDic::Lang = previous; }

    GameLang lang;
    GameLang* previous = nullptr;
    TextEngine text;
    TextStyle style;
};

} // namespace

TEST_F(PersianRenderTest, LangFixOutputShapesToOneGlyphPerPresentationForm) {
    // salaam: seen initial, the lam-alef ligature in its final form, meem isolated, in display
    // order (left to right on screen: meem first).
    const std::string fixed = GUIManager::LangFix("سلام");
    EXPECT_EQ(TextFormat::Utf8ToCodePoints(fixed), (std::u32string{0xFEE1, 0xFEFC, 0xFEB3}));
    const TextBlock block = text.Layout(fixed, style);
    ASSERT_EQ(block.quads.size(), 3u);
    // Drawn left to right as given: meem leftmost, the seen at the right end where reading starts.
    EXPECT_FLOAT_EQ(block.quads[0].u0, text.Layout("\uFEE1", style).quads[0].u0);
    EXPECT_FLOAT_EQ(block.quads[2].u0, text.Layout("\uFEB3", style).quads[0].u0);
    EXPECT_LT(block.quads[0].x0, block.quads[1].x0);
    EXPECT_LT(block.quads[1].x0, block.quads[2].x0);
}

TEST_F(PersianRenderTest, JoinedLettersTouchWhereTheWordJoins) {
    // Dotless words, so every separate stroke on screen is a separate letter group.
    struct Case {
        const char* word;
        std::string isolated; // the same letters in their isolated forms, display order
        int isolatedGroups;   // separate strokes when nothing joins
        int joinedGroups;     // separate strokes as the word is written
    } cases[] = {
        // mohammad: meem-hah-meem join, dal joins the meem before it and ends the word.
        {"محمد", "\uFEA9\uFEE1\uFEA1\uFEE1", 4, 1},
        // salaam: seen joins lam-alef; alef does not join forward, so meem stands alone.
        {"سلام", "\uFEE1\uFEFB\uFEB1", 3, 2},
        // Two words: each joins within itself only.
        {"سلام سلام", "\uFEE1\uFEFB\uFEB1 \uFEE1\uFEFB\uFEB1", 6, 4},
    };
    for (const auto& c : cases) {
        const TextBlock shaped = text.Layout(GUIManager::LangFix(c.word), style);
        const TextBlock apart = text.Layout(c.isolated, style);
        const int joined = InkComponents(Rasterise(text, shaped));
        const int separate = InkComponents(Rasterise(text, apart));
        EXPECT_EQ(joined, c.joinedGroups) << c.word;
        EXPECT_EQ(separate, c.isolatedGroups) << c.word;
    }
}
