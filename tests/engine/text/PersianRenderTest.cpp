// Persian as the menus show it: GUIManager::LangFix turns the logical text into presentation
// forms in display order, and the text engine draws it. Joined letters must touch on screen.
#include "engine/text/TextEngine.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/TextFormat.h"
#include "tests/engine/text/TextTestSupport.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <string>
#include <vector>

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

namespace {

// The font's glyphs for `text` as HarfBuzz shapes it, in visual order (left to right).
std::vector<hb_codepoint_t> Glyphs(const std::string& path, const std::string& text,
                                   hb_direction_t direction) {
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, direction);
    hb_buffer_set_language(buffer, hb_language_from_string("fa", -1));
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<hb_codepoint_t> glyphs;
    for (unsigned int i = 0; i < count; ++i)
        glyphs.push_back(info[i].codepoint);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyphs;
}

} // namespace

TEST_F(PersianRenderTest, WordsDrawTheGlyphsHarfBuzzShapesFromTheLogicalText) {
    // The yeh at the end of a word or alone has no dots in Persian; inside a word it has two.
    const char* words[] = {"آمدی",     "بازی",   "برای",  "یک",     "کی",   "بیا",       "سینا", "ماشین",
                           "خوش آمدی", "دوباره", "گاراژ", "مسابقه", "پیست", "موتورسوار", "ی"};
    for (const char* word : words) {
        const std::string fixed = GUIManager::LangFix(word);
        // What the menus hand the text engine, shaped as it shapes (left to right)...
        const auto drawn = Glyphs(PersianPath, fixed, HB_DIRECTION_LTR);
        // ...against the logical text shaped right to left as a Persian text.
        const auto expected = Glyphs(PersianPath, word, HB_DIRECTION_RTL);
        EXPECT_EQ(drawn, expected) << word;
    }
    // Arabic keeps its own yeh.
    lang.EnumLang = EnumLangs::ar;
    EXPECT_EQ(TextFormat::Utf8ToCodePoints(GUIManager::LangFix("ی")), std::u32string{0xFEF1});
}
