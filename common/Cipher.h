// The storage cipher: Rijndael with 256-bit blocks and keys in CBC mode with
// PKCS #7 padding, the key derived from a pass phrase by PBKDF2-HMAC-SHA1
// (1000 iterations) over a random 32-byte salt. Cipher text is
// Base64(salt(32) || IV(32) || blocks).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// Raised when a text does not decipher (bad Base64, too short, bad padding).
struct CipherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Cipher {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    // The process-wide pass phrase (the app's CipherPassword setting).
    static void SetPassPhrase(std::string passPhrase);
    static const std::string& PassPhrase();

    static std::string Encrypt(std::string_view plainText);
    static std::string Decrypt(std::string_view cipherText); // throws CipherError

    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

    // PBKDF2-HMAC-SHA1 over the UTF-8 pass phrase, DerivationIterations rounds,
    // filling `key` (Keysize / 8 bytes). The caller wipes the key after use.
    static void DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                          std::span<std::uint8_t, Keysize / 8> key);
};

} // namespace common
