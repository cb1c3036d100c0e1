// Random damage to a complete document: whatever the text, a load ends in
// "loaded", "too old" or a CommonDBError, never another exception, a crash
// or a hang. Seeded, so a failure reproduces; the count is bounded to keep the
// run short under the sanitizers.
#include "DbTestSupport.h"

#include <random>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Gives one entry more than the text has newlines, so the result is never empty: "a\n" becomes
// {"a", ""} and "" becomes {""}. The line picks in MutateOnce depend on there being at least one
// entry.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// Puts newlines between entries only, which makes it the exact inverse of SplitLines: a mutation
// that changes no line returns the text byte for byte. A list with no entries gives "".
std::string JoinLines(const Lines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text.push_back('\n');
        text += lines[i];
    }
    return text;
}

// One generator serves both the damage and the picks the test makes for itself, so run N depends
// on every draw before it. To repeat a failing run, play all earlier runs too; adding or removing
// a Pick changes every document after it.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_rng(seed) {}

    // Each round damages the result of the round before, so one to four kinds of damage can pile
    // up on the same line. The base is copied and stays whole for the next run.
    std::string Mutate(const std::string& base) {
        std::string text = base;
        const int count = Pick(1, 4);
        for (int i = 0; i < count; ++i)
            text = MutateOnce(text);
        return text;
    }

    // Both ends are included, and low must not exceed high, so callers picking an index need a
    // non-empty range.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

private:
    std::string MutateOnce(const std::string& text) {
        // With no characters, at() would ask for Pick(0, -1). A lone hash gives later rounds
        // something to damage again.
        if (text.empty())
            return "#";
        Lines lines = SplitLines(text);
        // Draws a new index at every call; a case that needs the same line twice must keep the
        // result, as the duplicate case does.
        const auto line = [&] {
            return static_cast<std::size_t>(Pick(0, static_cast<int>(lines.size()) - 1));
        };
        // Stops at the last character, not the end: truncation therefore drops at least one
        // character, and an insertion never lands after the last one.
        const auto at = [&] { return static_cast<std::size_t>(Pick(0, static_cast<int>(text.size()) - 1)); };
        switch (Pick(0, 11)) {
        case 0: // cut a line
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line()));
            return JoinLines(lines);
        case 1: { // duplicate a line
            const std::size_t i = line();
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
            return JoinLines(lines);
        }
        case 2: // swap two lines
            // The two draws may agree, and then the text stays as it was.
            std::swap(lines[line()], lines[line()]);
            return JoinLines(lines);
        case 3: { // swap two sections
            std::vector<std::size_t> titles;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!lines[i].empty() && lines[i][0] == '#')
                    titles.push_back(i);
            if (titles.size() < 2)
                return JoinLines(lines);
            // The line count closes the last section. Titles at 0 and 5 in a text of 9 lines
            // become {0, 5, 9}, giving the sections [0, 5) and [5, 9).
            titles.push_back(lines.size());
            std::vector<Lines> sections;
            // Lines before the first title belong to no section; they stay in front, and the
            // sections are appended behind them.
            Lines head(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(titles[0]));
            for (std::size_t s = 0; s + 1 < titles.size(); ++s)
                sections.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(titles[s]),
                                      lines.begin() + static_cast<std::ptrdiff_t>(titles[s + 1]));
            const int last = static_cast<int>(sections.size()) - 1;
            std::swap(sections[static_cast<std::size_t>(Pick(0, last))],
                      sections[static_cast<std::size_t>(Pick(0, last))]);
            for (const Lines& section : sections)
                head.insert(head.end(), section.begin(), section.end());
            return JoinLines(head);
        }
        case 4: { // change a character
            std::string out = text;
            out[at()] = RandomChar();
            return out;
        }
        case 5: { // insert characters
            std::string out = text;
            out.insert(at(), std::string(static_cast<std::size_t>(Pick(1, 3)), RandomChar()));
            return out;
        }
        case 6: // truncate
            return text.substr(0, at());
        case 7: { // delete a run of characters
            std::string out = text;
            // A run reaching past the end is cut there by erase, so the length needs no check
            // against the text.
            out.erase(at(), static_cast<std::size_t>(Pick(1, 40)));
            return out;
        }
        case 8: { // replace one column with an awkward value
            static const char* const values[] = {
                "",     "-1", "0", "2147483647", "-2147483648", "99999999999", "1e39", "nan",
                "True", "x",  " ", "AdMob",      "\r",          "1.5",         "#",    "-0"};
            Lines out = lines;
            std::string& row = out[line()];
            // Holds where each column starts: "a,b,c" gives {0, 2, 4}. Picking 2 finds the next
            // comma at 3, so just "b" is replaced.
            std::vector<std::size_t> commas{0};
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == ',')
                    commas.push_back(i + 1);
            const std::size_t begin =
                commas[static_cast<std::size_t>(Pick(0, static_cast<int>(commas.size()) - 1))];
            // The last column has no comma after it; find then returns npos, and min turns that
            // into the row's length.
            const std::size_t end = std::min(row.find(',', begin), row.size());
            // The upper bound is the last index of the 16 values above and must follow any change
            // to that table.
            row.replace(begin, end - begin, values[Pick(0, 15)]);
            return JoinLines(out);
        }
        case 9: // add or remove a column
            if (Pick(0, 1)) {
                lines[line()] += ",extra";
            } else {
                std::string& row = lines[line()];
                const std::size_t comma = row.rfind(',');
                if (comma != std::string::npos)
                    row.erase(comma);
            }
            return JoinLines(lines);
        case 10: // carriage returns, as an editor on another system would leave them
            lines[line()] += "\r";
            return JoinLines(lines);
        default: // empty a line or put a title where a row was
            // The title text comes from a second draw, so it may copy another line than the one it
            // overwrites.
            lines[line()] = Pick(0, 1) ? "" : "#" + lines[line()];
            return JoinLines(lines);
        }
    }

    char RandomChar() {
        static const char alphabet[] = ",#\n\r \t-+.eE0123456789xTF\xff\x80";
        // One draw in ten may be any byte, NUL included; the rest favour characters that mean
        // something to the parsers.
        if (Pick(0, 9) == 0)
            return static_cast<char>(Pick(0, 255));
        // sizeof counts the terminating NUL, so the last usable index is two below it.
        return alphabet[Pick(0, static_cast<int>(sizeof alphabet) - 2)];
    }

    std::mt19937 m_rng;
};

class MutationTest : public dbtest::DbTest {};

TEST_F(MutationTest, DamagedDocumentsLoadOrFailCleanly) {
    const std::string& base = dbtest::BuiltinOrFixtureDocument();
    engine::Log::SetSink({}); // the capture of the fixture would grow with every note
    ASSERT_TRUE(CommonDB::LoadInfo(base)) << "the undamaged document must load";
    for (std::string_view name : CommonDB::BikeSectionNames())
        ASSERT_NO_THROW(CommonDB::FindBikeIGDB(name)) << name;

    constexpr int Runs = 3000;
    Mutator mutator(20160101);
    int loaded = 0, tooOld = 0, failed = 0;
    for (int run = 0; run < Runs; ++run) {
        const std::string doc = mutator.Mutate(base);
        // About one run in four gets a random build number, to reach the "too old" outcome.
        // Assigning on every run also puts the real number back after such a run.
        build = mutator.Pick(0, 3) == 0 ? mutator.Pick(-1000, 1000) : BuildConfig::BuildNumber;
        try {
            // False is counted as "too old"; a document that cannot be read has to throw instead.
            if (CommonDB::LoadInfo(doc)) {
                ++loaded;
                // What loaded must be usable by the formulas and the bike lookups.
                trophy = mutator.Pick(-1000, 100000);
                (void)CommonDB::VidGoldAmount();
                (void)CommonDB::LevelGoldPrize(mutator.Pick(0, 200));
                (void)CommonDB::LevelPercent(trophy);
                // The lookup's result is ignored, since a damaged bike may well be unusable; what
                // matters is that no foreign exception escapes. The index run % 13 walks the names
                // in turn and needs at least 13 of them.
                BikeIGDB bike;
                std::string error;
                (void)CommonDB::TryFindBikeIGDB(
                    CommonDB::BikeSectionNames()[static_cast<std::size_t>(run % 13)], bike, error);
            } else {
                ++tooOld;
            }
        } catch (const CommonDBError& e) {
            ++failed;
            ASSERT_GT(std::string(e.what()).size(), 0u);
        } catch (const std::exception& e) {
            FAIL() << "run " << run << ": unexpected " << typeid(e).name() << ": " << e.what();
        } catch (...) {
            FAIL() << "run " << run << ": unexpected non-standard exception";
        }
    }
    // The mutations must exercise every outcome, or the test proves little.
    EXPECT_GT(loaded, Runs / 20);
    // With 3000 runs, more than 600 must fail and more than 150 must load. A change to the
    // mutations or their odds can break these bounds without any change in the loader.
    EXPECT_GT(failed, Runs / 5);
    EXPECT_GT(tooOld, 0);
    RecordProperty("loaded", loaded);
    RecordProperty("too_old", tooOld);
    RecordProperty("failed", failed);
}

} // namespace
