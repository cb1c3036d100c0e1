/*
 * Checks pass-phrase encryption from the outside: key derivation against a fixed vector, the
 * layout of the enciphered text, the process-wide phrase and the refusal of damaged input. Tests
 * reach the raw bytes by decoding the Base64: 32 bytes of salt, 32 of IV, then blocks of 32. Apart
 * from the process-wide test, which changes shared state and puts it back, the encryption tests
 * pass their phrase explicitly and do not depend on each other.
 */
#include "common/Cipher.h"
#include "common/Base64.h"

#include "BuildConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using common::Cipher;
using common::CipherError;

namespace {

// Two lowercase digits per byte, high half first: 0xa0 gives "a0".
std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

constexpr const char* Pass = "road-test-pass";

} // namespace

TEST(CipherTest, KeyDerivationMatchesReferenceVector) {
    const std::array<std::uint8_t, 32> salt = [] {
        std::array<std::uint8_t, 32> s{};
        s.fill(0x01);
        return s;
    }();
    std::array<std::uint8_t, 32> key{};
    Cipher::DeriveKey("pass", salt, key);
    EXPECT_EQ(Hex(key.data(), key.size()),
              "a0c6601f0602d97a5f6d098a765ed054e72e108a85a0c2f5ab6c7654724e0f70");
}

TEST(CipherTest, RoundTripsAndLayout) {
    const std::string persian =
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xaf\xd9\x86\xdb\x8c\xd8\xa7"; // "salaam donya"
    // The last entry gives its length, as a plain literal would end at the NUL.
    const std::string cases[] = {
        "",
        "x",
        std::string(31, 'a'),
        std::string(32, 'b'),
        std::string(1000, 'c'),
        R"({"bike_id":"3","gold":"120"})",
        persian,
        std::string("nul\0inside", 10),
    };
    // Lengths 31 and 32 lie on either side of a block edge: 31 bytes take one byte of padding and
    // give 64 + 32 = 96 raw bytes, while 32 bytes need a whole block of padding and give 128.
    for (const std::string& plain : cases) {
        const std::string c = Cipher::Encrypt(plain, Pass);
        const std::optional<std::string> raw = common::Base64Decode(c);
        // An assertion that stops the test, because `raw` is dereferenced next.
        ASSERT_TRUE(raw.has_value()) << c;
        // salt + IV + at least one padded block
        EXPECT_EQ(raw->size(), 64 + (plain.size() / 32 + 1) * 32) << plain.size();
        EXPECT_EQ(Cipher::Decrypt(c, Pass), plain);
    }
}

TEST(CipherTest, TwoEncipheringsDifferAndBothDecipher) {
    const std::string a = Cipher::Encrypt("same text", Pass);
    const std::string b = Cipher::Encrypt("same text", Pass);
    EXPECT_NE(a, b);
    // Fresh salt and IV each: the first 64 bytes differ, not only the blocks.
    EXPECT_NE(common::Base64Decode(a)->substr(0, 32), common::Base64Decode(b)->substr(0, 32));
    EXPECT_NE(common::Base64Decode(a)->substr(32, 32), common::Base64Decode(b)->substr(32, 32));
    EXPECT_EQ(Cipher::Decrypt(a, Pass), "same text");
    EXPECT_EQ(Cipher::Decrypt(b, Pass), "same text");
}

TEST(CipherTest, ProcessWidePassPhrase) {
    // The phrase is shared by the whole process, so it is kept here and restored below; otherwise
    // later tests would run with the changed one.
    const std::string saved = Cipher::PassPhrase();
    EXPECT_EQ(saved, BuildConfig::DefaultCipherPassword);
    Cipher::SetPassPhrase("another phrase");
    const std::string c = Cipher::Encrypt("profile");
    EXPECT_EQ(Cipher::Decrypt(c, "another phrase"), "profile");
    // Without an explicit phrase, Decrypt uses the one set above, so both calls must agree.
    EXPECT_EQ(Cipher::Decrypt(c), "profile");
    Cipher::SetPassPhrase(saved);
    EXPECT_NE(Cipher::Decrypt(Cipher::Encrypt("profile")), "");
}

TEST(CipherTest, MalformedCipherTextsThrowWithReason) {
    const std::string valid = Cipher::Encrypt("hello", Pass);
    // "hello" fills one padded block, so `raw` has 64 + 32 = 96 bytes. The cases below cut it to
    // 63, 64 and 95 bytes or extend it to 97, to hit the length rules one at a time.
    const std::string raw = *common::Base64Decode(valid);
    const struct {
        const char* name;
        std::string text;
        const char* reason; // part of the message
    } cases[] = {
        {"empty", "", "too short"},
        {"character outside the alphabet", valid.substr(0, 10) + "*" + valid.substr(11), "Base64"},
        {"URL-safe alphabet", "-_-_" + valid.substr(4), "Base64"},
        {"whitespace inside", valid.substr(0, 8) + " " + valid.substr(9), "Base64"},
        {"length not a multiple of 4", valid.substr(0, valid.size() - 1), "Base64"},
        {"padding in the middle", "QQ==" + valid, "Base64"},
        {"three padding characters", valid.substr(0, valid.size() - 4) + "A===", "Base64"},
        {"non-zero bits before padding", "QR==", "Base64"},
        {"63 bytes", common::Base64Encode(raw.substr(0, 63)), "too short"},
        {"salt and IV only", common::Base64Encode(raw.substr(0, 64)), "multiple of 32"},
        {"cipher part not a block multiple", common::Base64Encode(raw.substr(0, 64 + 31)), "multiple of 32"},
        {"extra byte", common::Base64Encode(raw + "x"), "multiple of 32"},
        {"flipped last byte", common::Base64Encode(raw.substr(0, raw.size() - 1) + char(raw.back() ^ 0x5a)),
         "padding"},
    };
    // Each row must be refused with its own reason, so a text stopped by the wrong check fails
    // too. Only the "padding" row may return from Decrypt without an exception.
    for (const auto& c : cases) {
        try {
            const std::string plain = Cipher::Decrypt(c.text, Pass);
            // A damaged last block can by chance end in valid padding; it must not give the text back.
            EXPECT_STREQ(c.reason, "padding") << c.name << " deciphered";
            EXPECT_NE(plain, "hello") << c.name;
        } catch (const CipherError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(CipherTest, WrongPassPhraseNeverGivesThePlainText) {
    // Counts the refusals. At about 1/256 per try, more than five chance successes in 20 are
    // practically impossible, so a minimum of 15 does not make the test flaky.
    int threw = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string c = Cipher::Encrypt("the profile document", Pass);
        try {
            // When the padding happens to be valid, Decrypt returns other bytes instead of
            // throwing; that is accepted as long as they are not the plain text.
            EXPECT_NE(Cipher::Decrypt(c, "not the pass"), "the profile document");
        } catch (const CipherError& e) {
            EXPECT_NE(std::string(e.what()).find("padding"), std::string::npos) << e.what();
            ++threw;
        }
    }
    // Valid padding by chance has a probability of about 1/256 per try.
    EXPECT_GE(threw, 15);
}
