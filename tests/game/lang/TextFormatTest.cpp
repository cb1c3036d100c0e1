/*
 * Checks how text and times are prepared for display: right-to-left text shaped into presentation
 * forms in drawing order, UTF-8 decoded and encoded, durations put into words or a compact form,
 * race times split into parts, and two small text helpers. The shaping tests pass their input
 * through LangFix and compare the code points as hex, so a failure names the exact glyphs. LangFix
 * goes by the static GameDic::Lang, so tests whose result depends on it set a language through
 * LangScope or clear it first.
 */
#include "game/menus/TextFormat.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Code points as "FEE1 FEFC FEB3", so that a failure shows what was drawn.
std::string Hex(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        // Room for the separating space, up to eight hex digits and the terminating zero.
        char buffer[12];
        std::snprintf(buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

// LangFix returns UTF-8, so its result is decoded again before it is printed as code points.
std::string Fixed(const std::string& utf8) {
    return Hex(TextFormat::Utf8ToCodePoints(GUIManager::LangFix(utf8)));
}

// Sets just the language code and leaves the dictionary texts empty, since shaping needs no
// translations. The destructor clears the pointer into this object.
struct LangScope {
    GameLang lang;
    explicit LangScope(EnumLangs code) {
        lang.EnumLang = code;
        GameDic::Lang = &lang;
    }
    ~LangScope() { GameDic::Lang = nullptr; }
};

} // namespace

TEST(LangFix, PersianBecomesPresentationFormsInDisplayOrder) {
    LangScope persian(EnumLangs::fa);
    struct Case {
        const char* what;
        std::string text;
        std::string drawn;
    };
    // Expected glyphs are listed as drawn from left to right, so a Persian word starts with its
    // last letter. Digit and Latin runs keep their own order inside that: "12" after a word comes
    // out first, as 0031 0032, then the blank. Each line is reversed by itself, so the first line
    // stays before 000A.
    const Case cases[] = {
        // seen initial, lam-alef final ligature (its U+FEFF filler dropped), meem isolated; reversed
        {"lam-alef ligature", "سلام", "FEE1 FEFC FEB3"},
        {"keheh inside a word takes its initial form and still joins", "مکان", "FEE5 FE8E FB90 FEE3"},
        {"keheh at the end keeps its shaped final form", "کوچک", "FB8F FB7C FEEE FB90"},
        {"keheh before a blank is shaped normally", "یک روز", "FEAF FEED FEAD 0020 FB8F FBFE"},
        {"Farsi yeh is shaped as the Arabic yeh and drawn as itself", "ایران", "FEE5 FE8D FEAE FBFE FE8D"},
        {"alef maksura becomes the Persian yeh, alone without dots", "\u0649", "FBFC"},
        {"isolated yeh presentation forms are shaped again", "\uFBFC\u0646", "FEE6 FBFE"},
        {"isolated alef with hamza becomes alef with madda", "أنا", "FE8E FEE7 0622"},
        {"joined alef with hamza keeps its final form", "مأمور", "FEAD FEEE FEE3 FE84 FEE3"},
        {"a diacritic is kept after its letter", "سَلام", "FEE1 FEFC FEB3 064E"},
        {"Western digits stay in order", "مرحله 12", "0031 0032 0020 FEEA FEE0 FEA3 FEAE FEE3"},
        {"Persian and Arabic-Indic digits stay in order", "۱۲ ١٢ سلام",
         "FEE1 FEFC FEB3 0020 0661 0662 0020 06F1 06F2"},
        {"a Latin run stays left to right", "سلام Rider", "0052 0069 0064 0065 0072 0020 FEE1 FEFC FEB3"},
        {"lines keep their order", "سلام\nیک", "FEE1 FEFC FEB3 000A FB8F FBFE"},
        {"text without right-to-left letters is left alone", "Rider 7!",
         "0052 0069 0064 0065 0072 0020 0037 0021"},
        {"empty text", "", ""},
        {"a yeh after a letter that does not join stands alone", "بازی", "FBFC FEAF FE8E FE91"},
        {"a final yeh has no dots", "نی", "FBFD FEE7"},
        {"a yeh inside a word", "بیا", "FE8E FBFF FE91"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fixed(c.text), c.drawn) << c.what;
}

TEST(LangFix, OtherLanguagesAndNoLanguageLeaveTextAsItIs) {
    const std::string text = "کوچک سلام ی 12";
    for (EnumLangs code : {EnumLangs::en, EnumLangs::fr, EnumLangs::ru}) {
        LangScope scope(code);
        EXPECT_EQ(GUIManager::LangFix(text), text) << EnumLangName(code);
    }
    // Without a language LangFix must return the text unchanged and not follow the null pointer.
    GameDic::Lang = nullptr;
    EXPECT_EQ(GUIManager::LangFix(text), text);
    // Arabic is shaped as well, so right-to-left handling is not tied to Persian alone.
    LangScope arabic(EnumLangs::ar);
    EXPECT_NE(GUIManager::LangFix(text), text);
}

// In reading order the text is seen, one bad byte, lam, three bad bytes, meem; the expected list
// is that order reversed. The letters take their isolated forms FEB1, FEDD and FEE1 because a
// replacement character does not join to its neighbours.
TEST(LangFix, BrokenUtf8IsDrawnAsReplacementCharacters) {
    LangScope persian(EnumLangs::fa);
    // a lead byte without its continuation, a lone continuation byte and an overlong "/"
    EXPECT_EQ(Fixed("س\xD8"
                    "ل\x80\xC0\xAF"
                    "م"),
              "FEE1 FFFD FFFD FFFD FEDD FFFD FEB1");
}

TEST(TextFormat, Utf8RoundTripAndMalformedInput) {
    // The characters take one, two, two and four bytes in UTF-8, so the round trip covers short
    // and long sequences.
    const std::u32string text = U"a\u00E9\u0633\U0001F3CD";
    EXPECT_EQ(TextFormat::Utf8ToCodePoints(TextFormat::CodePointsToUtf8(text)), text);
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // Each byte of a bad sequence gives its own replacement character: two bytes of a cut-off
    // sequence give two. The last literal is split because the letter a would otherwise be read as
    // a further hex digit of the escape.
    const Case cases[] = {
        {"\xE2\x82", U"\uFFFD\uFFFD"},                     // cut off at the end
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xFF"
         "a",
         U"\uFFFDa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(TextFormat::Utf8ToCodePoints(c.bytes)), Hex(c.decoded));
    // The encoder also refuses a lone surrogate, so it cannot produce invalid UTF-8 from one.
    EXPECT_EQ(TextFormat::CodePointsToUtf8(std::u32string(1, static_cast<char32_t>(0xD800))), "\uFFFD");
}

TEST(TimeFormat, PersianWords) {
    GameDic::Lang = nullptr; // words in logical order, as written
    struct Case {
        int t;
        std::string text;
    };
    // At most two neighbouring units are shown. 90061 is 1 day, 1 hour, 1 minute and 1 second and
    // keeps the first two; 86400 + 3599 has no full hour, so its 59 minutes are dropped as well.
    const Case cases[] = {
        {0, "zero"},
        {-5, "zero"},
        {59, "59 ثانیه"},
        {60, "1 دقیقه"},
        {61, "1 دقیقه و 1 ثانیه"},
        {3599, "59 دقیقه و 59 ثانیه"},
        {3600, "1 ساعت"},
        {3601, "1 ساعت"}, // the seconds within the hour are below a minute
        {3660, "1 ساعت و 1 دقیقه"},
        {7200, "2 ساعت"},
        {7260, "2 ساعت و 1 دقیقه"},
        {86399, "23 ساعت و 59 دقیقه"},
        {86400, "1 روز"},
        {86400 + 3599, "1 روز"},
        {90061, "1 روز و 1 ساعت"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUIManager::TimeToString(c.t, "zero"), c.text) << c.t;
}

TEST(TimeFormat, PersianWordsGoThroughLangFix) {
    LangScope persian(EnumLangs::fa);
    EXPECT_EQ(GUIManager::TimeToString(7260, "zero"), GUIManager::LangFix("2 ساعت و 1 دقیقه"));
    // Guards the check above, which would also pass if neither side were shaped.
    EXPECT_NE(GUIManager::TimeToString(7260, "zero"), "2 ساعت و 1 دقیقه");
    EXPECT_EQ(GUIManager::TimeToString(0, "آماده"), "آماده"); // the zero text is the caller's
}

TEST(TimeFormat, CompactForm) {
    struct Case {
        int t;
        std::string text;
    };
    // Below an hour the form is minutes:seconds, from an hour to a day hours:minutes, so 60 and
    // 3600 both read 01:00. From a day on it is days, with hours if there are any.
    const Case cases[] = {
        {0, "ready"},
        {-1, "ready"},
        {5, "00:05"},
        {59, "00:59"},
        {60, "01:00"},
        {3599, "59:59"},
        {3600, "01:00"},
        {3660, "01:01"},
        {86399, "23:59"},
        {86400, "1d"},
        {86400 + 3599, "1d"},
        {90061, "1d 1h"},
        {10 * 86400 + 23 * 3600, "10d 23h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUIManager::TimeToStringEn(c.t, "ready"), c.text) << c.t;
}

TEST(TimeFormat, RaceTimes) {
    struct Case {
        float t;
        int mm, ss, ms;
        std::string text;
    };
    // 83.456 s is 8345 whole hundredths: 6000 make one minute, 2300 make 23 seconds, and 45
    // remain, which is what the ms output holds. Cutting off also keeps 59.999 from showing as a
    // full minute.
    const Case cases[] = {
        {83.456f, 1, 23, 45, "01:23.45"}, // hundredths are truncated
        {0.0f, 0, 0, 0, "00:00.00"},      {59.999f, 0, 59, 99, "00:59.99"},
        {600.5f, 10, 0, 50, "10:00.50"},  {6000.0f, 100, 0, 0, "100:00.00"},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no row expects, exposes an output that was not written.
        int mm = -1, ss = -1, ms = -1;
        GUIManager::TimeToMsec(c.t, mm, ss, ms);
        EXPECT_EQ(mm, c.mm) << c.t;
        EXPECT_EQ(ss, c.ss) << c.t;
        EXPECT_EQ(ms, c.ms) << c.t;
        EXPECT_EQ(GUIManager::TimeToMsecString(c.t), c.text);
    }
    // Out of any race's range, but defined: no undefined conversion.
    int mm = 0, ss = 0, ms = 0;
    GUIManager::TimeToMsec(std::numeric_limits<float>::quiet_NaN(), mm, ss, ms);
    EXPECT_EQ(mm + ss + ms, 0);
    GUIManager::TimeToMsec(1e30f, mm, ss, ms);
    // The huge time is limited to INT_MAX hundredths before it is split, and a minute has 6000 of
    // them.
    EXPECT_EQ(mm, INT_MAX / 6000);
}

TEST(Unmark, RemovesWhatBreaksRecords) {
    EXPECT_EQ(GUIManager::Unmark("a:b;c#d"), "abcd");
    // Commas, both kinds of quotes, colons and line breaks go, while blanks and Persian letters
    // stay.
    EXPECT_EQ(GUIManager::Unmark("Ali, \"the\" 'fast'\r\nرضا:"), "Ali the fastرضا");
    EXPECT_EQ(GUIManager::Unmark(""), "");
}

TEST(ReplaceAt, ReplacesOneCharacter) {
    EXPECT_EQ(GUIManager::ReplaceAt("abc", 1, U'x'), "axc");
    // The index counts characters, not bytes: the first Persian letter takes two bytes and is
    // replaced as a whole.
    EXPECT_EQ(GUIManager::ReplaceAt("سلام", 0, U'\u0634'), "شلام");
    // An index equal to the length is already out of range; nothing is appended.
    EXPECT_THROW(GUIManager::ReplaceAt("abc", 3, U'x'), std::out_of_range);
    EXPECT_THROW(GUIManager::ReplaceAt("abc", -1, U'x'), std::out_of_range);
}
