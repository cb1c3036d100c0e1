/*
 * Feeds small documents to CommonDB::DBFindSection and checks what comes back: the section's text
 * in Data, its trimmed lines in Rows, or the error thrown when no title line matches. One
 * parameterised test runs the whole grammar table, so a new rule needs only a new SectionCase. A
 * separate test hides a section behind binary bytes. Each case carries its own document and needs
 * no loaded database.
 */
#include "DbTestSupport.h"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

struct SectionCase {
    const char* label;
    std::string doc;
    std::string name;
    // nullopt: the section is reported missing.
    std::optional<std::string> data;
    // Expected rows without the heading line; not looked at when data is nullopt.
    std::vector<std::string> rows;
};
// Names the case in test listings (gtest would otherwise print its bytes).
inline void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.label;
}

class DBFindSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(DBFindSectionTest, FindsOrReportsMissing) {
    const SectionCase& c = GetParam();
    if (!c.data) {
        try {
            CommonDB::DBFindSection(c.doc, c.name);
            FAIL() << "expected the section to be missing";
        } catch (const CommonDBError& e) {
            // The whole message is compared, so "Section: A Not Founded!" must keep its exact
            // wording.
            EXPECT_STREQ(e.what(), ("Section: " + c.name + " Not Founded!").c_str());
        }
        return;
    }
    const CommonDB::SectionData section = CommonDB::DBFindSection(c.doc, c.name);
    EXPECT_EQ(section.Data, *c.data);
    EXPECT_THAT(section.Rows, ElementsAreArray(c.rows));
}

// The spaces around r2 tell the two results apart: Data loses only the white space at its very end
// ("heading\nr1\n  r2"), while each row is trimmed on both sides ("r2").
const std::string TwoSections = "#Game Info\nheading\nr1\n  r2  \n#Next\nh\nx\ny";

// A section that exists but is empty gives "" and no rows, which differs from nullopt, the thrown
// error.
INSTANTIATE_TEST_SUITE_P(
    Grammar, DBFindSectionTest,
    ::testing::Values(
        SectionCase{
            "rows trimmed, heading skipped", TwoSections, "Game Info", "heading\nr1\n  r2", {"r1", "r2"}},
        SectionCase{"last section ends at end of text", TwoSections, "Next", "h\nx\ny", {"x", "y"}},
        SectionCase{"carriage return on the title line", "#A\r\nh\r\nr1\r\n", "A", std::nullopt, {}},
        SectionCase{"trailing space on the title line", "#A \nh\nr1\n", "A", std::nullopt, {}},
        SectionCase{"space after the hash", "# A\nh\nr1\n", "A", std::nullopt, {}},
        SectionCase{"names are case-sensitive", "#a\nh\nr1\n", "A", std::nullopt, {}},
        SectionCase{"a longer name is another section", "#AB\nh\nr1\n", "A", std::nullopt, {}},
        SectionCase{"empty document", "", "A", std::nullopt, {}},
        SectionCase{"document of empty lines", "\n\n\n", "A", std::nullopt, {}},
        SectionCase{"heading only", "#A\nh\n#B\nh\nb1", "A", "h", {}},
        SectionCase{"no content at all", "#A\n#B\nh\nb1", "A", "", {}},
        SectionCase{"no content at the end", "#B\nh\n#A", "A", "", {}},
        SectionCase{"empty lines ignored", "#A\n\n\nh\n\nr1\n\n\n#B\n", "A", "h\nr1", {"r1"}},
        SectionCase{"first of two sections wins", "#A\nh\nfirst\n#A\nh\nsecond", "A", "h\nfirst", {"first"}},
        SectionCase{"a lone hash ends the section", "#A\nh\nr1\n#\nr2", "A", "h\nr1", {"r1"}},
        SectionCase{"hash after white space is data",
                    "#A\nh\n  #not a title\n",
                    "A",
                    "h\n  #not a title",
                    {"#not a title"}},
        SectionCase{"CRLF data lines", "#A\r\n#A\nh\r\nr1\r\nr2\r\n#B", "A", "h\r\nr1\r\nr2", {"r1", "r2"}},
        SectionCase{
            "a blank line of spaces is an empty row", "#A\nh\n   \nr1\n", "A", "h\n   \nr1", {"", "r1"}},
        SectionCase{"leading blank content shifts the heading", "#A\n  \nh\nr1\n", "A", "h\nr1", {"r1"}}),
    [](const ::testing::TestParamInfo<SectionCase>& info) {
        // gtest allows only letters, digits and underscores in a case name, and names must be
        // unique, so two labels may not differ in punctuation alone.
        std::string name;
        for (const char* p = info.param.label; *p; ++p)
            name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

TEST(DBFindSection, BinaryGarbageNeverCrashes) {
    std::string doc = "#A\n";
    // 131 is odd, so each run of 256 steps yields every byte value once, zero included. A newline
    // (10) is followed by 141, not by '#', so no title line arises inside the garbage.
    for (int i = 0; i < 2048; ++i)
        doc.push_back(static_cast<char>((i * 131) & 0xFF));
    doc += "\n#B\nh\nrow";
    EXPECT_EQ(CommonDB::DBFindSection(doc, "B").Rows, std::vector<std::string>{"row"});
    EXPECT_NO_THROW(CommonDB::DBFindSection(doc, "A"));
}

} // namespace
