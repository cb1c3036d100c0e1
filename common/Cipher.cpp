/*
 * Encrypts text under a pass phrase into a self-contained Base64 string and reverses it.
 * Encryption draws a salt and an IV, derives the key from phrase and salt, and puts both values in
 * front of the cipher blocks; decryption cuts them off again to derive the same key. The overloads
 * without a phrase use one process-wide string, so text written before that string changes can be
 * read afterwards only by passing the old phrase.
 */
#include "common/Cipher.h"

#include "BuildConfig.h"
#include "common/Base64.h"
#include "common/Rijndael256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>

namespace common {
namespace {

constexpr std::size_t SaltSize = 32;
constexpr std::size_t IvSize = Rijndael256::BlockSize;
constexpr std::size_t KeyBytes = Cipher::Keysize / 8;
// DeriveKey's output goes straight to the Rijndael functions as their key, so changing one of the
// two sizes alone must stop the build.
static_assert(KeyBytes == Rijndael256::KeySize);

std::string& PassPhraseStore() {
    // Initialised on the first call, so code that runs during static initialisation can use it as
    // well.
    static std::string phrase = BuildConfig::DefaultCipherPassword;
    return phrase;
}

// Holds a derived key and wipes it when it goes out of scope, whatever way.
struct KeyBuffer {
    std::array<std::uint8_t, KeyBytes> bytes{};
    // A plain memset on memory about to die may be optimised away; OPENSSL_cleanse is not.
    ~KeyBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

} // namespace

void Cipher::SetPassPhrase(std::string passPhrase) {
    std::string& store = PassPhraseStore();
    // Wiped before the assignment, which may release the old buffer with the phrase still in it.
    OPENSSL_cleanse(store.data(), store.size());
    store = std::move(passPhrase);
}

// The reference is to the store itself, so its content changes with the next SetPassPhrase.
const std::string& Cipher::PassPhrase() {
    return PassPhraseStore();
}

std::string Cipher::Encrypt(std::string_view plainText) {
    return Encrypt(plainText, PassPhraseStore());
}

std::string Cipher::Decrypt(std::string_view cipherText) {
    return Decrypt(cipherText, PassPhraseStore());
}

void Cipher::DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                       std::span<std::uint8_t, Keysize / 8> key) {
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), DerivationIterations,
                               static_cast<int>(key.size()), key.data()) != 1) {
        throw std::runtime_error("cipher: key derivation failed");
    }
}

std::string Cipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    // One random fill serves both values, the first 32 bytes as salt and the next 32 as IV. Being
    // new on each call, they make equal texts encrypt differently.
    std::array<std::uint8_t, SaltSize + IvSize> saltIv{};
    if (RAND_bytes(saltIv.data(), static_cast<int>(saltIv.size())) != 1) {
        throw std::runtime_error("cipher: the random generator failed");
    }
    const std::span<const std::uint8_t> salt(saltIv.data(), SaltSize);
    const std::span<const std::uint8_t, IvSize> iv(saltIv.data() + SaltSize, IvSize);

    KeyBuffer key;
    DeriveKey(passPhrase, salt, key.bytes);
    std::string blob(reinterpret_cast<const char*>(saltIv.data()), saltIv.size());
    blob += Rijndael256CbcEncrypt(key.bytes, iv, plainText);
    return Base64Encode(blob);
}

std::string Cipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    std::string why;
    const std::optional<std::string> blob = Base64Decode(cipherText, &why);
    if (!blob) {
        throw CipherError("not valid Base64: " + why);
    }
    if (blob->size() < SaltSize + IvSize) {
        throw CipherError("too short: " + std::to_string(blob->size()) + " bytes, salt and IV need 64");
    }
    const std::size_t body = blob->size() - SaltSize - IvSize;
    // PKCS #7 always adds at least one byte, so even an empty text fills one block, and a 32-byte
    // text takes 64 bytes. A body of zero therefore cannot come from Encrypt.
    if (body == 0 || body % Rijndael256::BlockSize != 0) {
        throw CipherError("cipher part is " + std::to_string(body) + " bytes, not a positive multiple of 32");
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(blob->data());
    const std::span<const std::uint8_t> salt(bytes, SaltSize);
    // The length check above guarantees these 64 bytes. Both spans point into blob, which has to
    // outlive their use.
    const std::span<const std::uint8_t, IvSize> iv(bytes + SaltSize, IvSize);

    KeyBuffer key;
    DeriveKey(passPhrase, salt, key.bytes);
    return Rijndael256CbcDecrypt(key.bytes, iv, std::string_view(*blob).substr(SaltSize + IvSize));
}

} // namespace common
