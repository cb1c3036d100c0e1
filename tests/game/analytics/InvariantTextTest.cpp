/*
 * Pins down the conversions between numbers, bools, JSON values and text. Floats are written and
 * read back, texts are parsed whole or refused with an empty optional, and JSON values are turned
 * into plain text.
 */
#include "game/analytics/InvariantText.h"

#include <gtest/gtest.h>

#include <optional>

TEST(InvariantText, FloatTextIsShortestAndReadsBack) {
    // The sum 0.1f + 0.2f is the same float as 0.3f, so the short text loses nothing. 100000 keeps
    // its plain digits, while 1e7 takes exponent form.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"},       {1.0f, "1"},   {0.8f, "0.8"},        {9000.0f, "9000"}, {95.25f, "95.25"},
        {100000.0f, "100000"}, {-3.0f, "-3"}, {0.1f + 0.2f, "0.3"}, {1e7f, "1e+07"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(InvariantText::FloatText(value), text);
        EXPECT_EQ(InvariantText::ParseFloat(text), value) << text;
    }
    // A direct cast of 0.8f gives about 0.800000012; equality with 0.8 requires the double nearest
    // to the float's short text.
    EXPECT_EQ(InvariantText::FloatAsDouble(0.8f), 0.8);
}

TEST(InvariantText, ParsesWholeTextsOnly) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<float> asFloat;
    };
    // Outer spaces and one sign are accepted, but a decimal comma, a hex prefix or trailing
    // letters are not. 2147483648 is one above the largest int yet exact as a float, and 1e60
    // exceeds the float range. "nan" and "inf" are refused as well.
    const Case cases[] = {
        {"12", 12, 12.0f},
        {" 12 ", 12, 12.0f},
        {"+7", 7, 7.0f},
        {"-7", -7, -7.0f},
        {"12.5", std::nullopt, 12.5f},
        {"1e3", std::nullopt, 1000.0f},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"x", std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e60", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvariantText::ParseInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(InvariantText::ParseFloat(c.text), c.asFloat) << '"' << c.text << '"';
    }
}

TEST(InvariantText, BoolsAndValueTexts) {
    EXPECT_EQ(InvariantText::ParseBool("True"), true);
    EXPECT_EQ(InvariantText::ParseBool(" false "), false);
    // Only the words count, so the digit 1 is no bool here.
    EXPECT_EQ(InvariantText::ParseBool("1"), std::nullopt);
    EXPECT_EQ(InvariantText::ParseBool("yes"), std::nullopt);

    using Json = nlohmann::ordered_json;
    // A whole double loses its decimal point, so the text no longer tells it from an integer.
    EXPECT_EQ(InvariantText::ValueText(Json(12.0)), "12");
    EXPECT_EQ(InvariantText::ValueText(Json(12.5)), "12.5");
    EXPECT_EQ(InvariantText::ValueText(Json(-4)), "-4");
    EXPECT_EQ(InvariantText::ValueText(Json("abc")), "abc");
    // The capital T matches what ParseBool accepts above.
    EXPECT_EQ(InvariantText::ValueText(Json(true)), "True");
    EXPECT_EQ(InvariantText::ValueText(Json(nullptr)), "");
}
