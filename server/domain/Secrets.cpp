/*
 * Draws random values from OpenSSL and builds, parses and hashes save codes. Make and Parse are
 * two directions of one text form, and Parse accepts only the spelling Make would produce for the
 * number. Hash and Equal then check a code against its stored hash, without the code itself being
 * stored.
 */
#include "server/domain/Secrets.h"

#include "common/InviteCode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>

namespace server {

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random generator failed");
    return bytes;
}

// Two digits per byte, high half first: 0xA3 becomes "a3".
std::string RandomHex(std::size_t bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    const auto raw = RandomBytes(bytes);
    std::string hex;
    hex.reserve(bytes * 2);
    for (unsigned char b : raw) {
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

std::uint64_t RandomU64() {
    const auto raw = RandomBytes(8);
    std::uint64_t value = 0;
    for (unsigned char b : raw)
        value = (value << 8) | b;
    return value;
}

std::string SaveCode::Make(int accountNo, std::uint64_t password) {
    return common::InviteCode::ClientNoToInvID(accountNo) + "-" + std::to_string(password);
}

// The length test allows 1 to 20 characters after the dash, since the largest 64-bit value,
// 18446744073709551615, has 20 digits.
std::optional<SaveCode::Parts> SaveCode::Parse(std::string_view code) {
    const auto dash = code.find('-');
    if (dash != common::InviteCode::Length || code.size() > dash + 21 || code.size() == dash + 1)
        return std::nullopt;
    const int no = common::InviteCode::InvID2ClientNo(code.substr(0, dash));
    if (no < 0)
        return std::nullopt;
    const std::string_view digits = code.substr(dash + 1);
    // "0" is accepted but "007" is not, so one password has one spelling; the hash covers the
    // text, and another spelling would not match.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    std::uint64_t password = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), password);
    // A 20-digit number above the 64-bit maximum sets ec, and trailing characters leave end short
    // of the text.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return Parts{no, password};
}

std::array<unsigned char, 32> SaveCode::Hash(const std::vector<unsigned char>& salt, std::string_view code) {
    std::array<unsigned char, 32> out{};
    unsigned int size = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(ctx, code.data(), code.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, out.data(), &size) == 1;
    // Runs on failure too, so the context is released before the throw; freeing null is allowed.
    EVP_MD_CTX_free(ctx);
    if (!ok || size != out.size())
        throw std::runtime_error("sha-256 failed");
    return out;
}

bool SaveCode::Equal(const std::vector<unsigned char>& stored, const std::array<unsigned char, 32>& fresh) {
    // The size test must come first: it keeps the comparison from reading past a shorter stored
    // hash.
    return stored.size() == fresh.size() && CRYPTO_memcmp(stored.data(), fresh.data(), fresh.size()) == 0;
}

} // namespace server
