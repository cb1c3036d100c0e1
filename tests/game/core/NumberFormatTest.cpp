// The number texts of the menus and the literal placeholder substitution of downloaded texts.
#include "game/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberFormat, OneDecimalFormatsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        const char* n1;
        const char* f1;
    };
    const Case cases[] = {
        {0.0, "0.0", "0.0"},        {1.25, "1.3", "1.3"},          {-1.25, "-1.3", "-1.3"},
        {199.96, "200.0", "200.0"}, {1234.5, "1,234.5", "1234.5"}, {1234567.04, "1,234,567.0", "1234567.0"},
        {-0.04, "0.0", "0.0"},      {std::nan(""), "0.0", "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::N1(c.value), c.n1) << c.value;
        EXPECT_EQ(NumberFormat::F1(c.value), c.f1) << c.value;
    }
    // Past the range: clamped, never undefined.
    EXPECT_FALSE(NumberFormat::F1(std::numeric_limits<double>::infinity()).empty());
}

TEST(NumberFormat, SubstitutesPlaceholdersLiterallyAndLeavesStrayBraces) {
    EXPECT_EQ(NumberFormat::Substitute("Get {0} oil", {"1,200"}), "Get 1,200 oil");
    EXPECT_EQ(NumberFormat::Substitute("{1} (+{0}) --> {2}", {"a", "b", "c"}), "b (+a) --> c");
    // A downloaded text with a stray brace, an unknown index or a format item it cannot use.
    EXPECT_EQ(NumberFormat::Substitute("{oops} {0} {", {"x"}), "{oops} x {");
    EXPECT_EQ(NumberFormat::Substitute("{3} {0:N0} {}", {"x"}), "{3} {0:N0} {}");
    // A value holding a placeholder is not substituted again.
    EXPECT_EQ(NumberFormat::Substitute("{0}{1}", {"{1}", "y"}), "{1}y");
}

} // namespace
