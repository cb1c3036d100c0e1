/*
 * Checks the two-way mapping between non-negative ints and seven-character codes, in which six
 * characters carry the number and the seventh checks them. Some tests start from ids and go round;
 * others start from code text, to show that what is not a proper code gives -1. The random
 * generators have fixed seeds, so a failing case comes back on the next run.
 */
#include "common/InviteCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <random>
#include <set>

using common::InviteCode;

namespace {

// A character's position is its digit value: '0' to '9' are 0 to 9, 'a' to 'z' are 10 to 35.
// Capitals are missing, so IsCodeText also demands lowercase output.
constexpr std::string_view Alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

bool IsCodeText(const std::string& code) {
    return code.size() == 7 && std::all_of(code.begin(), code.end(), [](char ch) {
               return Alphabet.find(ch) != std::string_view::npos;
           });
}

} // namespace

TEST(InviteCodeTest, BoundariesRoundTrip) {
    std::set<std::string> seen;
    // The ids sit where the base-36 form gains a digit: 36, 36^2 = 1296 and 36^5 = 60466176, each
    // with its neighbour below, plus both ends of the int range.
    for (int id : {0, 1, 35, 36, 37, 1295, 1296, 60466176, 60466175, INT_MAX - 1, INT_MAX}) {
        const std::string code = InviteCode::ClientNoToInvID(id);
        EXPECT_TRUE(IsCodeText(code)) << id << " -> " << code;
        EXPECT_EQ(InviteCode::InvID2ClientNo(code), id) << code;
        EXPECT_TRUE(seen.insert(code).second) << "duplicate code " << code;
    }
}

TEST(InviteCodeTest, NegativeIdsHaveNoCode) {
    // INT_MIN has no positive counterpart in int, so a conversion that negates its input would
    // overflow on it.
    for (int id : {-1, -36, INT_MIN}) {
        EXPECT_EQ(InviteCode::ClientNoToInvID(id), "-");
    }
}

TEST(InviteCodeTest, RandomSampleRoundTripsInBothCases) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> any(0, INT_MAX);
    for (int i = 0; i < 200000; ++i) {
        const int id = any(rng);
        std::string code = InviteCode::ClientNoToInvID(id);
        ASSERT_TRUE(IsCodeText(code)) << id;
        ASSERT_EQ(InviteCode::InvID2ClientNo(code), id) << code;
        // Every hundredth code, 2,000 in all, is also read back in capitals, which must give the
        // same id.
        if (i % 100 == 0) {
            std::transform(code.begin(), code.end(), code.begin(), [](char ch) { return std::toupper(ch); });
            ASSERT_EQ(InviteCode::InvID2ClientNo(code), id) << code;
        }
    }
}

TEST(InviteCodeTest, EverySingleCharacterChangeFailsTheCheck) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> any(0, INT_MAX);
    std::vector<int> ids = {0, 1, 35, 36, INT_MAX};
    for (int i = 0; i < 300; ++i) {
        ids.push_back(any(rng));
    }
    // 305 ids, 7 positions and 35 other characters make 74,725 altered codes. The seventh position
    // is included, so a wrong check character counts as well.
    for (int id : ids) {
        const std::string code = InviteCode::ClientNoToInvID(id);
        for (std::size_t pos = 0; pos < code.size(); ++pos) {
            for (char other : Alphabet) {
                if (other == code[pos]) {
                    continue;
                }
                std::string changed = code;
                changed[pos] = other;
                ASSERT_EQ(InviteCode::InvID2ClientNo(changed), -1) << code << " -> " << changed;
            }
        }
    }
}

TEST(InviteCodeTest, MalformedCodesGiveMinusOne) {
    const std::string good = InviteCode::ClientNoToInvID(123456789);
    const struct {
        const char* name;
        std::string code;
    } cases[] = {
        {"empty", ""},
        {"dash", "-"},
        {"six characters", good.substr(0, 6)},
        {"eight characters", good + "0"},
        {"trailing space", good.substr(0, 6) + " "},
        {"leading space", " " + good.substr(0, 6)},
        // '{' and '!' map to 36 and -15, which are 0 and 21 modulo 36: still not codes.
        {"brace for zero",
         [&] {
             // A valid code with a '0' in it, that '0' replaced by '{' (value 36).
             for (int id = 0;; ++id) {
                 // Ids are tried from 0 upwards until a code contains a '0'.
                 std::string s = InviteCode::ClientNoToInvID(id);
                 if (const auto pos = s.find('0'); pos != std::string::npos) {
                     // 36 and 0 leave the same remainder modulo 36, so arithmetic modulo 36 cannot
                     // tell this code from the valid one; the character itself has to be refused.
                     s[pos] = '{';
                     return s;
                 }
             }
         }()},
        {"high byte", good.substr(0, 6) + "\xe9"},
        {"embedded NUL", good.substr(0, 3) + std::string(1, '\0') + good.substr(4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InviteCode::InvID2ClientNo(c.code), -1) << c.name;
    }
}

TEST(InviteCodeTest, CodesPassingTheCheckAboveIntMaxGiveMinusOne) {
    // Every stem of six characters has exactly one check character, and the mix
    // is a bijection on six digits, so a stem names one number below 36^6. The
    // second character carries the leading digit: c1 = (7 * d0 + 11) mod 36, so
    // '4' means d0 = 35, numbers from 35 * 36^5 = 2116316160 up to 36^6 - 1,
    // about half of them above INT_MAX.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(0, 35);
    // Of the 60466176 numbers with leading digit 35, 31167488 fit in an int. The 1,000 stems of
    // that kind should thus split into about 515 accepted and 485 refused, well above the 300
    // asked of each below.
    int refused = 0, accepted = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string stem;
        for (int k = 0; k < 6; ++k) {
            stem += Alphabet[static_cast<std::size_t>(pick(rng))];
        }
        const bool topDigit = i % 2 == 0;
        if (topDigit) {
            // 7 * 35 + 11 = 256, and 256 mod 36 = 4, hence '4'.
            stem[1] = '4';
        } else if (stem[1] == '4') {
            // '5' stands for a leading digit of 30 (7 * 30 + 11 = 221, 221 mod 36 = 5), so the
            // number is sure to fit in an int.
            stem[1] = '5';
        }
        int valid = 0;
        // All 36 check characters are tried. A stem above INT_MAX gives -1 for each of them, the
        // right one included, and `valid` stays 0.
        for (char check : Alphabet) {
            const int id = InviteCode::InvID2ClientNo(stem + check);
            if (id != -1) {
                ++valid;
                EXPECT_EQ(InviteCode::ClientNoToInvID(id), stem + check);
                EXPECT_EQ(id >= 2116316160, topDigit) << stem + check;
            }
        }
        if (topDigit) {
            EXPECT_LE(valid, 1) << stem;
            (valid == 0 ? refused : accepted) += 1;
        } else {
            EXPECT_EQ(valid, 1) << stem;
        }
    }
    EXPECT_GT(refused, 300); // codes above INT_MAX, refused without overflow
    EXPECT_GT(accepted, 300);
}

TEST(InviteCodeTest, CharacterValuesAndPowers) {
    for (int v = 0; v < 36; ++v) {
        const std::string ch = InviteCode::CodeToChar(v);
        ASSERT_EQ(ch.size(), 1u);
        EXPECT_EQ(ch[0], Alphabet[static_cast<std::size_t>(v)]);
        EXPECT_EQ(InviteCode::CharToCode(ch[0]), v);
    }
    EXPECT_THROW(InviteCode::CodeToChar(36), std::out_of_range);
    EXPECT_THROW(InviteCode::CodeToChar(-1), std::out_of_range);
    // CharToCode does not limit its result to 0..35, unlike CodeToChar, which throws outside that
    // range.
    EXPECT_EQ(InviteCode::CharToCode('{'), 36);
    EXPECT_EQ(InviteCode::CharToCode('!'), -15);

    EXPECT_EQ(InviteCode::PowerInt(36, 0), 1);
    // A negative exponent gives 1, the same as zero.
    EXPECT_EQ(InviteCode::PowerInt(36, -3), 1);
    EXPECT_EQ(InviteCode::PowerInt(36, 1), 36);
    // The highest power of 36 that fits: 36^6 = 2176782336 is above INT_MAX.
    EXPECT_EQ(InviteCode::PowerInt(36, 5), 60466176);
    EXPECT_EQ(InviteCode::PowerInt(-2, 3), -8);
    EXPECT_EQ(InviteCode::PowerInt(2, 30), 1 << 30);
}
