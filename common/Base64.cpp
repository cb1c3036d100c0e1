/*
 * Converts between bytes and Base64 text, encoding through OpenSSL and decoding by hand. The
 * decoder looks each character up in a table built at compile time and gathers six bits at a time
 * into an accumulator, from which whole bytes are taken. A rejected text leaves through one helper
 * that fills in the optional reason and returns an empty result.
 */
#include "common/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

namespace common {
namespace {

// Maps a character's byte value to its six-bit value, 'A' to 0 and '/' to 63, with -1 for the
// rest. '=' stays at -1 too, so one that stands before the closing padding is refused like a
// foreign character.
constexpr std::array<signed char, 256> BuildReverse() {
    std::array<signed char, 256> r{};
    r.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        r[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
    return r;
}

constexpr std::array<signed char, 256> Reverse = BuildReverse();

std::optional<std::string> Fail(std::string* why, std::string message) {
    if (why != nullptr) {
        *why = std::move(message);
    }
    return std::nullopt;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each group of three bytes begun: 5 bytes need 4 * (7 / 3) = 8, plus one
    // for the NUL, which the resize below cuts off again.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0'); // EVP_EncodeBlock writes a NUL
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text, std::string* why) {
    if (text.size() % 4 != 0) {
        return Fail(why, "length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') {
        pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t body = text.size() - pad;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < body; ++i) {
        // Plain char may be signed, so without the cast a byte above 127 would give a negative
        // index.
        const signed char v = Reverse[static_cast<unsigned char>(text[i])];
        if (v < 0) {
            return Fail(why, "character " + std::to_string(static_cast<unsigned char>(text[i])) +
                                 " at offset " + std::to_string(i) + " is not in the alphabet");
        }
        // For "TQ==", T is 19 and Q is 16, so acc becomes 19 * 64 + 16 = 1232 with 12 bits;
        // shifting right by 4 gives 77, 'M'. Older bits may run off the top, as at most 12 are
        // ever pending.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // Leftover bits (4 with "==", 2 with "=") must be zero in canonical text.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) {
        // "TR==" ends here: its last four bits are 0001, and dropping them would make it a second
        // spelling of "M".
        return Fail(why, "non-zero bits before the padding");
    }
    return out;
}

} // namespace common
