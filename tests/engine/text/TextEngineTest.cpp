#include "engine/text/TextEngine.h"
#include "engine/core/Log.h"
#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using namespace texttest;

namespace {

class TextEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(text.LoadFont("Sans", SansPath));
        ASSERT_TRUE(text.LoadFont("Persian", PersianPath));
    }
    static TextStyle Style(float size = 32, TextAlign align = TextAlign::Left, float wrap = 0) {
        TextStyle s;
        s.pixelSize = size;
        s.align = align;
        s.wrapWidth = wrap;
        return s;
    }
    static float MinX(const TextBlock& b) {
        float m = 1e9f;
        for (const auto& q : b.quads)
            m = std::min(m, q.x0);
        return m;
    }
    TextEngine text;
};

} // namespace

TEST(TextEngineFonts, BadFontFilesAreRefusedWithALogLine) {
    const std::string sans = test_support::ReadFile(SansPath);
    ASSERT_GT(sans.size(), 10000u);
    const test_support::TempFolder folder;
    const auto file = [&](const std::string& name, const std::string& bytes) {
        test_support::WriteFile(folder / name, bytes);
        return (folder / name).string();
    };
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", "/nonexistent/NoSuchFont.ttf"},
        {"empty file", file("empty.ttf", "")},
        {"not a font", file("garbage.ttf", std::string(4096, '\x5a'))},
        {"truncated to 5%", file("cut5.ttf", sans.substr(0, sans.size() / 20))},
        {"truncated to 60%", file("cut60.ttf", sans.substr(0, sans.size() * 3 / 5))},
        {"header only", file("header.ttf", sans.substr(0, 64))},
    };
    for (const auto& c : cases) {
        TextEngine text;
        ScopedLogCapture log;
        EXPECT_FALSE(text.LoadFont("Broken", c.path)) << c.what;
        EXPECT_FALSE(text.HasFont("Broken")) << c.what;
        EXPECT_TRUE(log.Contains("cannot load font 'Broken'")) << c.what;
        // The engine goes on working with the fonts it has.
        ASSERT_TRUE(text.LoadFont("Sans", SansPath));
        EXPECT_EQ(text.Layout("ok", TextStyle{}).quads.size(), 2u) << c.what;
    }
}

TEST(TextEngineFonts, DefaultFontsLoadByName) {
    TextEngine text;
    text.LoadDefaultFonts();
    for (const char* name : {"Sans", "SansBold", "Persian"})
        EXPECT_TRUE(text.HasFont(name)) << name;
    EXPECT_FALSE(text.HasFont("Nope"));
}

TEST_F(TextEngineTest, WidthGrowsWithTextAndHeightFollowsLines) {
    float previous = 0;
    for (const char* s : {"M", "Mo", "Mot", "Moto", "Moto C", "Moto Ci", "Moto Circuit"}) {
        const TextBlock b = text.Layout(s, Style(32));
        EXPECT_GT(b.width, previous) << s;
        previous = b.width;
        EXPECT_EQ(b.lineCount, 1);
        EXPECT_FLOAT_EQ(b.height, 32 * 1.2f);
    }
    const TextBlock big = text.Layout("Moto Circuit", Style(64));
    EXPECT_NEAR(big.width, 2 * previous, 2.0f);

    const TextBlock two = text.Layout("first\nsecond", Style(32));
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_FLOAT_EQ(two.height, 2 * 32 * 1.2f);
    TextStyle spaced = Style(32);
    spaced.lineSpacing = 2.0f;
    EXPECT_FLOAT_EQ(text.Layout("first\nsecond", spaced).height, 2 * 64.0f);

    const TextBlock empty = text.Layout("", Style(32));
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(empty.quads.empty());
}

TEST_F(TextEngineTest, WrapBreaksAtSpacesWithinTheWidth) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    const TextBlock one = text.Layout(sentence, Style(24));
    ASSERT_EQ(one.lineCount, 1);
    for (float wrap : {one.width * 0.6f, one.width * 0.35f, 120.0f}) {
        const TextBlock b = text.Layout(sentence, Style(24, TextAlign::Left, wrap));
        EXPECT_GT(b.lineCount, 1) << wrap;
        EXPECT_FLOAT_EQ(b.height, static_cast<float>(b.lineCount) * 24 * 1.2f);
        for (const auto& q : b.quads)
            EXPECT_LE(q.x1, wrap + 2) << wrap; // ink never leaves the wrap width
        // Breaking drops only the spaces at the breaks: every letter is still drawn.
        EXPECT_EQ(b.quads.size(), one.quads.size()) << wrap;
    }
    // Lines follow one another down the block; each line's top is one line advance lower.
    const TextBlock narrow = text.Layout("aaa aaa aaa", Style(24, TextAlign::Left, 1));
    ASSERT_EQ(narrow.lineCount, 3);
    ASSERT_EQ(narrow.quads.size(), 9u);
    EXPECT_NEAR(narrow.quads[3].y0 - narrow.quads[0].y0, 24 * 1.2f, 1.0f);
    EXPECT_NEAR(narrow.quads[6].y0 - narrow.quads[0].y0, 2 * 24 * 1.2f, 1.0f);
    // A word longer than the width keeps a line of its own rather than being cut.
    EXPECT_EQ(text.Layout("incomprehensibilities", Style(24, TextAlign::Left, 10)).lineCount, 1);
}

TEST_F(TextEngineTest, PersianWrapStartsAtTheRightEnd) {
    // Display order: the reading starts at the right, so the first line holds the rightmost words.
    const std::string visual =
        "\uFEE1\uFEFC\uFEB3 \uFEE1\uFEFC\uFEB3 \uFEE9\uFEAE\uFEA7"; // last word leftmost
    TextStyle s = Style(32, TextAlign::Right);
    s.font = "Persian";
    const TextBlock whole = text.Layout(visual, s);
    const TextBlock lastWord = text.Layout("\uFEE9\uFEAE\uFEA7", s);
    s.wrapWidth = whole.width * 0.75f;
    const TextBlock wrapped = text.Layout(visual, s);
    ASSERT_EQ(wrapped.lineCount, 2);
    // The second line holds only the leftmost word of the display-order text.
    int onSecondLine = 0;
    for (const auto& q : wrapped.quads)
        onSecondLine += q.y0 > 32 * 1.2f - 8;
    EXPECT_EQ(onSecondLine, static_cast<int>(lastWord.quads.size()));
}

TEST_F(TextEngineTest, AlignmentOffsetsLinesWithinTheBlock) {
    const TextBlock natural = text.Layout("Garage", Style(32));
    const float wrap = 400;
    const float left = MinX(text.Layout("Garage", Style(32, TextAlign::Left, wrap)));
    struct Case {
        TextAlign align;
        float expectedShift;
    } cases[] = {
        {TextAlign::Left, 0},
        {TextAlign::Center, (wrap - natural.width) / 2},
        {TextAlign::Right, wrap - natural.width},
    };
    for (const auto& c : cases) {
        const TextBlock b = text.Layout("Garage", Style(32, c.align, wrap));
        EXPECT_FLOAT_EQ(b.width, wrap);
        EXPECT_NEAR(MinX(b) - left, c.expectedShift, 1.0f) << static_cast<int>(c.align);
    }
    // Without a wrap width, lines align within the widest line.
    const TextBlock lines = text.Layout("Lv 1\nGarage", Style(32, TextAlign::Right));
    EXPECT_FLOAT_EQ(lines.width, natural.width);
    const TextBlock lv = text.Layout("Lv 1", Style(32));
    EXPECT_NEAR(MinX(lines) - 0, 0, 3.0f); // "Garage" starts at the left edge
    EXPECT_NEAR(lines.quads.front().x0 - lv.quads.front().x0, natural.width - lv.width, 1.0f);
}

TEST_F(TextEngineTest, UnknownFontFallsBackToSansWithOneWarning) {
    ScopedLogCapture log;
    TextStyle unknown = Style(32);
    unknown.font = "NoSuchFont";
    const TextBlock a = text.Layout("Fallback", unknown);
    const TextBlock b = text.Layout("Fallback", unknown);
    const TextBlock sans = text.Layout("Fallback", Style(32));
    ASSERT_EQ(a.quads.size(), sans.quads.size());
    EXPECT_FLOAT_EQ(a.width, sans.width);
    for (std::size_t i = 0; i < a.quads.size(); ++i)
        EXPECT_FLOAT_EQ(a.quads[i].u0, sans.quads[i].u0);
    EXPECT_EQ(log.Count("no font 'NoSuchFont'"), 1u);
    EXPECT_EQ(b.quads.size(), a.quads.size());
}

TEST_F(TextEngineTest, MissingGlyphsComeFromTheOtherFonts) {
    // Persian presentation forms asked of the Latin font, and Latin letters asked of the Persian
    // font, are drawn by the font that has them, exactly as that font draws them.
    struct Case {
        const char* what;
        std::string text;
        const char* asked;
        const char* owner;
    } cases[] = {
        {"Persian in Sans", "\uFEE1\uFEFC\uFEB3", "Sans", "Persian"},
        {"Latin in Persian", "Garage", "Persian", "Sans"},
    };
    for (const auto& c : cases) {
        TextStyle asked = Style(40), owner = Style(40);
        asked.font = c.asked;
        owner.font = c.owner;
        const TextBlock viaFallback = text.Layout(c.text, asked);
        const TextBlock direct = text.Layout(c.text, owner);
        ASSERT_EQ(viaFallback.quads.size(), direct.quads.size()) << c.what;
        ASSERT_FALSE(direct.quads.empty());
        EXPECT_FLOAT_EQ(viaFallback.width, direct.width) << c.what;
        for (std::size_t i = 0; i < direct.quads.size(); ++i) {
            EXPECT_FLOAT_EQ(viaFallback.quads[i].u0, direct.quads[i].u0) << c.what;
            EXPECT_FLOAT_EQ(viaFallback.quads[i].v0, direct.quads[i].v0) << c.what;
        }
    }
    // Digits and Latin inside a Persian line: every character is drawn, none as a missing box
    // (the missing box of the Persian font would be the same quad for "L" and "v").
    TextStyle persian = Style(40);
    persian.font = "Persian";
    const TextBlock mixed = text.Layout("Lv 12 \uFEE1\uFEFC\uFEB3", persian);
    EXPECT_EQ(mixed.quads.size(), 7u);
    EXPECT_NE(mixed.quads[0].u0, mixed.quads[1].u0);
}

TEST_F(TextEngineTest, LatinSitsOnTheSameBaselineInAPersianLabel) {
    // "Lv" in a Latin label and in a Persian one (drawn by the Latin font either way), and a
    // Persian word: the same line box, so the letters land on the same rows.
    TextStyle latin = Style(32), persian = Style(32);
    persian.font = "Persian";
    const TextBlock a = text.Layout("Lv", latin);
    const TextBlock b = text.Layout("Lv", persian);
    ASSERT_EQ(a.quads.size(), 2u);
    ASSERT_EQ(b.quads.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(a.quads[i].y0, b.quads[i].y0) << i;
        EXPECT_FLOAT_EQ(a.quads[i].y1, b.quads[i].y1) << i;
    }
    EXPECT_FLOAT_EQ(a.height, b.height);
    // The Persian word on that baseline: "mim" in its isolated form rests on it like a digit's
    // foot, within a pixel or two (its tail goes below).
    const TextBlock m = text.Layout("\uFEE1", persian);
    ASSERT_EQ(m.quads.size(), 1u);
    EXPECT_LT(std::fabs(m.quads[0].y0 - a.quads[0].y0), 0.5f * 32);
}

TEST(TextEngineFonts, ABoldLabelFallsBackToABoldFont) {
    // "M" in a bold Persian label comes from the bold Latin font, not from the regular one
    // loaded first.
    TextEngine text;
    ASSERT_TRUE(text.LoadFont("Sans", SansPath));
    ASSERT_TRUE(text.LoadFont("Persian", PersianPath));
    ASSERT_TRUE(text.LoadFont("SansBold", NotoDir + "NotoSans-Bold.ttf"));
    ASSERT_TRUE(text.LoadFont("PersianBold", NotoDir + "NotoNaskhArabic-Bold.ttf"));
    TextStyle persianBold, sansBold, persian, sans;
    persianBold.font = "PersianBold";
    sansBold.font = "SansBold";
    persian.font = "Persian";
    sans.font = "Sans";
    for (TextStyle* s : {&persianBold, &sansBold, &persian, &sans})
        s->pixelSize = 32;
    const TextBlock a = text.Layout("M", persianBold), b = text.Layout("M", sansBold);
    ASSERT_EQ(a.quads.size(), 1u);
    ASSERT_EQ(b.quads.size(), 1u);
    EXPECT_FLOAT_EQ(a.quads[0].u0, b.quads[0].u0);
    EXPECT_FLOAT_EQ(a.quads[0].v0, b.quads[0].v0);
    EXPECT_FLOAT_EQ(a.width, b.width);
    const TextBlock c = text.Layout("M", persian), d = text.Layout("M", sans);
    EXPECT_FLOAT_EQ(c.quads[0].u0, d.quads[0].u0) << "a regular label keeps the regular font";
    EXPECT_GT(a.width, c.width) << "bold is wider";
}

TEST_F(TextEngineTest, GlyphsAreCachedAndTheAtlasHoldsTheirInk) {
    const TextBlock first = text.Layout("Oil 1,250", Style(30));
    const uint64_t version = text.atlasVersion();
    const TextBlock again = text.Layout("Oil 1,250", Style(30));
    EXPECT_EQ(text.atlasVersion(), version); // nothing new to draw
    ASSERT_EQ(again.quads.size(), first.quads.size());
    text.Layout("Oil 1,250", Style(31)); // another size is another glyph
    EXPECT_GT(text.atlasVersion(), version);

    for (const auto& q : first.quads) {
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.u1, 1.0f);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
    }
    const Bitmap bmp = Rasterise(text, first);
    int inked = 0;
    for (uint8_t v : bmp.pixels)
        inked += v > 128;
    EXPECT_GT(inked, 200);
}

TEST_F(TextEngineTest, AtlasGrowsAndKeepsEarlierGlyphs) {
    const int startSize = text.atlasSize();
    const TextBlock before = text.Layout("A", Style(120));
    const Bitmap beforeInk = Rasterise(text, before);
    std::string many;
    for (char c = '!'; c <= '~'; ++c)
        many.push_back(c);
    text.Layout(many, Style(120));
    text.Layout(many, Style(121));
    EXPECT_GT(text.atlasSize(), startSize);
    EXPECT_EQ(text.atlasPixels().size(), static_cast<std::size_t>(text.atlasSize()) * text.atlasSize());
    // Laid out again after the growth, the early glyph draws the same pixels from its new UVs.
    const TextBlock after = text.Layout("A", Style(120));
    EXPECT_EQ(Rasterise(text, after).pixels, beforeInk.pixels);
}
