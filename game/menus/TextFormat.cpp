// The text and time statics of GUIManager, and the shaping step they use.
#include "game/menus/TextFormat.h"

#include "game/core/NumberFormat.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"

#include <fribidi.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t Keheh = 0x06A9;
constexpr char32_t KehehInitial = 0xFB90;
constexpr char32_t ArabicYeh = 0x064A;
constexpr char32_t ArabicYehIsolated = 0xFEF1, ArabicYehFinal = 0xFEF2, ArabicYehInitial = 0xFEF3,
                   ArabicYehMedial = 0xFEF4;
constexpr char32_t FarsiYehIsolated = 0xFBFC, FarsiYehFinal = 0xFBFD, FarsiYehInitial = 0xFBFE,
                   FarsiYehMedial = 0xFBFF;
constexpr char32_t AlefHamzaAbove = 0x0623;
constexpr char32_t AlefHamzaAboveIsolated = 0xFE83;
constexpr char32_t AlefMaddaAbove = 0x0622;
// What FriBidi writes where the second letter of a ligature stood.
constexpr char32_t LigatureFiller = 0xFEFF;

// Shaping and reordering get the same flags. The Arabic part turns on the joined letter forms and
// the ligatures, which is where the filler characters come from.
constexpr FriBidiFlags ShapeFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// Surrogates, D800 to DFFF, are reserved for UTF-16 and are no characters of their own, so neither
// direction of the conversion lets them through.
bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void Replace(std::u32string& text, char32_t from, char32_t to) {
    for (char32_t& c : text) {
        if (c == from)
            c = to;
    }
}

// At least two digits, zero-padded; a minus sign goes in front of the digits.
std::string D2(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string Words(int a, const char* first) {
    return std::to_string(a) + " " + first;
}

// The word between the two parts is the Persian "and".
std::string Words(int a, const char* first, int b, const char* second) {
    return std::to_string(a) + " " + first + " " + "و" + " " + std::to_string(b) + " " + second;
}

} // namespace

namespace TextFormat {

// Decodes UTF-8 without ever failing: bad input becomes replacement characters. The result has at
// most one code point per byte, so the reserved size is enough.
std::u32string Utf8ToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char32_t>(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        // The lead byte gives the length, the first bits of the value and the smallest value that
        // needs that length. A stray continuation byte matches no case and keeps length 0, which
        // counts as invalid.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        }
        // The length is checked before the loop, so a sequence cut off by the end of the text is
        // not read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Continuation bytes look like 10xxxxxx and add six bits each: D9 88 starts with 0x19
            // and becomes 0x19 * 64 + 8 = 0x648.
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                value = (value << 6) | (next & 0x3F);
        }
        // The minimum rejects overlong spellings, such as C0 80 for zero.
        if (valid && value >= minimum && IsScalarValue(value)) {
            out += value;
            i += static_cast<std::size_t>(length);
        } else {
            out += Replacement;
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // three-byte character cut after two bytes gives two replacements.
            ++i;
        }
    }
    return out;
}

std::string CodePointsToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        // Replaced before encoding, so the output is valid UTF-8 whatever the input holds.
        if (!IsScalarValue(c))
            c = Replacement;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Turns one line from reading order into the left-to-right order in which it is drawn, with
// letters in their joined forms. The steps build on each other: types, then levels, then joining,
// then shaping, and reordering last, because joining depends on the neighbours in reading order.
// Each early return gives the line back unchanged.
std::u32string ShapeLine(std::u32string_view logical) {
    // FriBidi counts with a signed index type, so a longer line could not be passed to it.
    if (logical.empty() ||
        logical.size() > static_cast<std::size_t>(std::numeric_limits<FriBidiStrIndex>::max()))
        return std::u32string(logical);
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> text(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    fribidi_get_bidi_types(text.data(), length, types.data());

    // A line without right-to-left letters (a Latin name, a number) is drawn as it is: shaping would
    // change nothing and a right-to-left paragraph would only move its end punctuation.
    bool rightToLeft = false;
    // Only right-to-left letters count, Hebrew as RTL and Arabic as AL. Digits have types of their
    // own, so a line of Arabic digits alone is left as it is.
    for (FriBidiCharType type : types)
        rightToLeft = rightToLeft || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
    if (!rightToLeft)
        return std::u32string(logical);

    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiArabicProp> joining(logical.size());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    // The interface is right to left: a line that starts with a Latin word still reads from the right.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    // Direction goes in as a request and comes back as the resolved one, which the reordering
    // below needs.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0)
        return std::u32string(logical); // out of memory inside FriBidi: better unshaped than nothing
    fribidi_get_joining_types(text.data(), length, joining.data());
    // FriBidi sees a presentation form as a letter that joins nothing, which would cut the word at a
    // keheh written in its initial form. It is a keheh: it joins both ways, and keeps its form because
    // it is already a presentation form.
    for (FriBidiStrIndex i = 0; i < length; ++i) {
        if (text[i] == KehehInitial)
            joining[i] = FRIBIDI_JOINING_TYPE_D;
    }
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    // Changes the text in place; a lam-alef pair becomes one ligature plus a filler, so the length
    // stays the same until the fillers are dropped.
    fribidi_shape(ShapeFlags, levels.data(), length, joining.data(), text.data());
    if (fribidi_reorder_line(ShapeFlags, types.data(), length, 0, direction, levels.data(), text.data(),
                             nullptr) == 0)
        return std::u32string(logical);

    std::u32string visual;
    visual.reserve(text.size());
    for (FriBidiChar c : text) {
        // Without this the filler would stay in the text as an extra character. The result can
        // therefore be shorter than the input, and positions in the two do not match.
        if (c != LigatureFiller)
            visual += static_cast<char32_t>(c);
    }
    return visual;
}

std::u32string ShapeText(std::u32string_view logical) {
    std::u32string out;
    out.reserve(logical.size());
    std::size_t start = 0;
    // Runs one step past the end so that the last line is shaped too. There the break test is
    // skipped and no character is added.
    for (std::size_t i = 0; i <= logical.size(); ++i) {
        if (i < logical.size() && logical[i] != U'\n' && logical[i] != U'\r')
            continue;
        // Each line is its own paragraph: reordering across a break would swap the lines.
        out += ShapeLine(logical.substr(start, i - start));
        // Breaks are copied as they are; "\r\n" is seen as two breaks with an empty line between
        // them, so it comes out unchanged.
        if (i < logical.size())
            out += logical[i];
        start = i + 1;
    }
    return out;
}

} // namespace TextFormat

std::string GUIManager::LangFix(const std::string& str) {
    if (!GameDic::Lang ||
        (GameDic::Lang->EnumLang != EnumLangs::fa && GameDic::Lang->EnumLang != EnumLangs::ar))
        return str;
    std::u32string text = TextFormat::Utf8ToCodePoints(str);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == Keheh && text[i + 1] != U' ')
            text[i] = KehehInitial;
    }
    for (char32_t yeh : {U'\u06CC', U'\u0649', U'\uFEEF', U'\uFEF1', U'\uFBFC'})
        Replace(text, yeh, ArabicYeh);
    text = TextFormat::ShapeText(text);
    // The shaping above knows the Arabic yeh; Persian writes its own, without dots where it
    // ends a word or stands alone (its initial and medial forms look the same as the Arabic
    // letter's, and are the Persian letter's too, so a font draws one letter throughout).
    if (GameDic::Lang->EnumLang == EnumLangs::fa) {
        Replace(text, ArabicYehIsolated, FarsiYehIsolated);
        Replace(text, ArabicYehFinal, FarsiYehFinal);
        Replace(text, ArabicYehInitial, FarsiYehInitial);
        Replace(text, ArabicYehMedial, FarsiYehMedial);
    }
    Replace(text, AlefHamzaAbove, AlefMaddaAbove);
    Replace(text, AlefHamzaAboveIsolated, AlefMaddaAbove);
    return TextFormat::CodePointsToUtf8(text);
}

// Removes line breaks and the marks listed below, among them the ';' at which MenuWidget::SetData
// splits its argument. Working byte by byte leaves other letters whole, because UTF-8 uses no
// ASCII byte inside a longer character.
std::string GUIManager::Unmark(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        switch (c) {
        case '\n':
        case '\r':
        case ':':
        case ',':
        case ';':
        case '"':
        case '\'':
        case '#':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The index counts code points, not bytes, so a Persian letter is one step. The whole text is
// decoded and encoded again, which turns malformed bytes elsewhere in it into replacement
// characters.
std::string GUIManager::ReplaceAt(const std::string& input, int index, char32_t newChar) {
    std::u32string text = TextFormat::Utf8ToCodePoints(input);
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= text.size())
        throw std::out_of_range("ReplaceAt: index " + std::to_string(index) + " outside a text of " +
                                std::to_string(text.size()) + " characters");
    text[static_cast<std::size_t>(index)] = newChar;
    return TextFormat::CodePointsToUtf8(text);
}

// Gives the two largest units at most and drops the rest: 90061 is 1 day, 1 hour, 1 minute and 1
// second and shows day and hour only. The result has already been through LangFix, but zeroString
// is returned as given.
std::string GUIManager::TimeToString(int t, const std::string& zeroString) {
    if (t <= 0)
        return zeroString;
    const int d = t / 86400;
    const int r = t % 86400;
    const int h = r / 3600;
    const int inHour = r - 3600 * h;
    const int m = inHour / 60;
    const int s = inHour % 60;
    std::string text;
    // The second unit is left out when it would be 0: 86400 to 89999 give one day alone.
    if (t >= 86400)
        text = r < 3600 ? Words(d, "روز") : Words(d, "روز", h, "ساعت");
    else if (t >= 3600)
        text = inHour < 60 ? Words(h, "ساعت") : Words(h, "ساعت", m, "دقیقه");
    else if (t >= 60)
        text = s == 0 ? Words(m, "دقیقه") : Words(m, "دقیقه", s, "ثانیه");
    else
        text = Words(s, "ثانیه");
    return LangFix(text);
}

// From a day up the text is like "1d 1h", or "1d" when the hours are 0. From an hour up it is
// hours and minutes, below that minutes and seconds: 7500 gives 02:05 and 330 gives 05:30.
std::string GUIManager::TimeToStringEn(int t, const std::string& zeroString) {
    if (t <= 0)
        return zeroString;
    const int d = t / 86400;
    const int r = t % 86400;
    const int h = r / 3600;
    const int m = (r - 3600 * h) / 60;
    const int s = (r - 3600 * h) % 60;
    if (t >= 86400)
        return r < 3600 ? std::to_string(d) + "d" : std::to_string(d) + "d " + std::to_string(h) + "h";
    if (t >= 3600)
        return D2(h) + ":" + D2(m);
    if (t >= 60)
        return D2(m) + ":" + D2(s);
    return "00:" + D2(s);
}

void GUIManager::TimeToMsec(float tt, int& mm, int& ss, int& ms) {
    NumberFormat::TimeToMsec(tt, mm, ss, ms);
}

// 75.5 becomes "01:15.50". The minutes have no upper limit, so an hour reads "60:00.00".
std::string GUIManager::TimeToMsecString(float t) {
    int mm = 0, ss = 0, ms = 0;
    TimeToMsec(t, mm, ss, ms);
    return D2(mm) + ":" + D2(ss) + "." + D2(ms);
}
