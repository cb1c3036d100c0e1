/*
 * Checks CBC encryption and decryption with 32-byte blocks, keys and IVs in four ways: against one
 * fixed ciphertext, by round trips at lengths around the block edges, against libmcrypt where it
 * is available, and with ciphertexts that must be refused. Keys and IVs come from Counting or from
 * a generator with a fixed seed, so a failure can be repeated. Ciphertexts are compared as hex,
 * which keeps a mismatch readable in the test output.
 */
#include "common/Rijndael256.h"
#include "common/Cipher.h"

#include <gtest/gtest.h>
#if MC_HAVE_MCRYPT
#include <mcrypt.h>
#endif

#include <array>
#include <cstdint>
#include <random>
#include <string>

using common::Rijndael256;

namespace {

// The loop variable is unsigned on purpose: where char is signed, a byte such as 0xff would be
// negative and index outside the digit table.
std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Consecutive byte values that wrap past 255; Counting<32>(0x20) gives 0x20 up to 0x3f.
template <std::size_t N> std::array<std::uint8_t, N> Counting(std::uint8_t first) {
    std::array<std::uint8_t, N> a{};
    for (std::size_t i = 0; i < N; ++i) {
        a[i] = static_cast<std::uint8_t>(first + i);
    }
    return a;
}

#if MC_HAVE_MCRYPT
// CBC over already padded text with libmcrypt.
std::string OracleCbc(const std::array<std::uint8_t, 32>& key, const std::array<std::uint8_t, 32>& iv,
                      std::string padded) {
    MCRYPT td =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    EXPECT_NE(td, static_cast<MCRYPT>(MCRYPT_FAILED));
    // The C interface takes non-const pointers, so it gets copies of the key and IV.
    std::array<std::uint8_t, 32> k = key, v = iv;
    EXPECT_GE(mcrypt_generic_init(td, k.data(), 32, v.data()), 0);
    // Encrypts in place without adding padding, so the text must already be a multiple of 32 bytes
    // long.
    EXPECT_EQ(mcrypt_generic(td, padded.data(), static_cast<int>(padded.size())), 0);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return padded;
}
#endif

} // namespace

TEST(Rijndael256Test, ReferenceVectorHelloWorld) {
    const auto key = Counting<32>(0x00);
    const auto iv = Counting<32>(0x20);
    const std::string c = common::Rijndael256CbcEncrypt(key, iv, "hello world");
    EXPECT_EQ(Hex(c), "31fbc4d11e4e5637ccc171df6d5c3556a65c182391e76b98e6338599ec06b3d3");
    EXPECT_EQ(common::Rijndael256CbcDecrypt(key, iv, c), "hello world");
}

TEST(Rijndael256Test, PaddingAlwaysAddsBetweenOneAndThirtyTwoBytes) {
    const auto key = Counting<32>(7);
    const auto iv = Counting<32>(9);
    // Lengths 0 and 31 give 32 bytes, 32 and 33 give 64, and 64 gives 96: a text that already
    // fills its last block gains a whole block of padding.
    for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u}) {
        const std::string plain(n, 'x');
        const std::string c = common::Rijndael256CbcEncrypt(key, iv, plain);
        EXPECT_EQ(c.size(), (n / 32 + 1) * 32) << n;
        EXPECT_EQ(common::Rijndael256CbcDecrypt(key, iv, c), plain) << n;
    }
}

#if MC_HAVE_MCRYPT
TEST(Rijndael256Test, AgreesWithIndependentImplementationOverRandomInputs) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 200);
    for (int round = 0; round < 200; ++round) {
        std::array<std::uint8_t, 32> key{}, iv{};
        for (auto& b : key) {
            b = static_cast<std::uint8_t>(byte(rng));
        }
        for (auto& b : iv) {
            b = static_cast<std::uint8_t>(byte(rng));
        }
        std::string plain(static_cast<std::size_t>(length(rng)), '\0');
        for (char& ch : plain) {
            ch = static_cast<char>(byte(rng));
        }
        // The padding is built by hand for the oracle: 40 bytes of text get 24 bytes of value 24,
        // and 64 bytes get 32 of value 32.
        const std::size_t pad = 32 - plain.size() % 32;
        const std::string expected = OracleCbc(key, iv, plain + std::string(pad, static_cast<char>(pad)));

        const std::string ours = common::Rijndael256CbcEncrypt(key, iv, plain);
        ASSERT_EQ(Hex(ours), Hex(expected)) << "round " << round << ", " << plain.size() << " bytes";
        ASSERT_EQ(common::Rijndael256CbcDecrypt(key, iv, ours), plain) << "round " << round;
    }
}
#endif

TEST(Rijndael256Test, DecryptRejectsBadLengthsAndPadding) {
    const auto key = Counting<32>(0x00);
    const auto iv = Counting<32>(0x20);
    std::string valid = common::Rijndael256CbcEncrypt(key, iv, "hello world");

    // Re-encipher a chosen last block so that the padding bytes are exactly what a case needs.
    const auto withLastPlainBlock = [&](const std::string& block) {
        // In CBC the first cipher block depends only on the key, the IV and the first plain block,
        // so the shortened text still decrypts to exactly `block`.
        std::string c = common::Rijndael256CbcEncrypt(key, iv, block); // block + 32 bytes of padding
        return c.substr(0, 32);                                        // drop the padding block
    };
    std::string zeroPad(32, 'a');
    zeroPad[31] = 0;
    std::string tooLarge(32, 'a');
    tooLarge[31] = 33;
    // The last byte claims three bytes of padding, but the third from the end is 4, so a check of
    // the last byte alone would accept it.
    std::string inconsistent(32, 'a');
    inconsistent[31] = 3;
    inconsistent[30] = 3;
    inconsistent[29] = 4;

    const struct {
        const char* name;
        std::string cipherText;
    } cases[] = {
        {"empty", ""},
        {"not a block multiple", valid.substr(0, 31)},
        {"one byte over", valid + "x"},
        {"pad byte zero", withLastPlainBlock(zeroPad)},
        {"pad byte above 32", withLastPlainBlock(tooLarge)},
        {"pad bytes disagree", withLastPlainBlock(inconsistent)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(common::Rijndael256CbcDecrypt(key, iv, c.cipherText), common::CipherError) << c.name;
    }
}
