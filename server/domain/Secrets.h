// Random ids and the save code: the secret half of an account.
//
// The save code has the game's form: invite code, "-", decimal number. The
// number is the account's password: 64 bits from the system's cryptographic
// generator, written as an unsigned decimal (1 to 20 digits, no leading
// zeros), so the code stays the same after the game parses and re-forms it.
// The server keeps only a salted SHA-256 of the whole code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// `bytes` random bytes as lower-case hex (OpenSSL's generator; throws when it fails).
std::string RandomHex(std::size_t bytes);
std::uint64_t RandomU64();
std::vector<unsigned char> RandomBytes(std::size_t count);

struct SaveCode {
    static std::string Make(int accountNo, std::uint64_t password);

    // The account number and password of a code in the game's form, or
    // nothing when the text is not one (wrong invite code, not a canonical
    // unsigned decimal, out of range).
    struct Parts {
        int accountNo;
        std::uint64_t password;
    };
    static std::optional<Parts> Parse(std::string_view code);

    // SHA-256 over salt and code.
    static std::array<unsigned char, 32> Hash(const std::vector<unsigned char>& salt, std::string_view code);
    // Constant-time comparison of a stored hash with a fresh one.
    static bool Equal(const std::vector<unsigned char>& stored, const std::array<unsigned char, 32>& fresh);
};

} // namespace server
