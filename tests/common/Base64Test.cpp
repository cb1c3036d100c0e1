/*
 * Pins Base64 encoding to known vectors, round-trips random bytes and checks that the decoder
 * refuses text that is not canonical, giving a reason.
 */
#include "common/Base64.h"

#include <gtest/gtest.h>

#include <random>

using common::Base64Decode;
using common::Base64Encode;

TEST(Base64Test, KnownVectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
    }
}

TEST(Base64Test, RandomBytesRoundTrip) {
    std::mt19937 rng(7);
    // Lengths 0 to 99 cover each remainder modulo 3, so no padding, one '=' and two '=' all occur.
    for (int n = 0; n < 100; ++n) {
        std::string bytes(static_cast<std::size_t>(n), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(rng());
        }
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    }
}

TEST(Base64Test, StrictDecoderRejects) {
    // "Zh==" has the right shape but is not canonical: 'h' is 33 (100001), and its low four bits,
    // which no byte uses, must be zero as in "Zg==".
    for (const char* text : {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm9v====", "Zm-v",
                             "Zm_v", "Zh==", "Zm9=", "Zm\x80v", "=Zm9"}) {
        std::string why;
        EXPECT_FALSE(Base64Decode(text, &why).has_value()) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}
