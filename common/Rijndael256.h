// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, Nr = 14),
// and CBC mode with PKCS #7 padding to the 32-byte block. This is not AES:
// AES is the 128-bit-block member of the same family.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace common {

class Rijndael256 {
public:
    static constexpr std::size_t BlockSize = 32; // bytes
    static constexpr std::size_t KeySize = 32;   // bytes

    explicit Rijndael256(std::span<const std::uint8_t, KeySize> key);
    ~Rijndael256(); // wipes the round keys
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // One block; in and out may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr int Rounds = 14;
    static constexpr int Words = 8 * (Rounds + 1); // 32-bit words of the expanded key
    std::array<std::uint32_t, Words> roundKeys_{};
};

// CBC with PKCS #7 padding: the result is a positive multiple of 32 bytes
// (a whole padding block when the text already fills its last block).
std::string Rijndael256CbcEncrypt(std::span<const std::uint8_t, Rijndael256::KeySize> key,
                                  std::span<const std::uint8_t, Rijndael256::BlockSize> iv,
                                  std::string_view plainText);

// The inverse; throws CipherError when the length is not a positive multiple
// of 32 bytes or the padding is not valid PKCS #7.
std::string Rijndael256CbcDecrypt(std::span<const std::uint8_t, Rijndael256::KeySize> key,
                                  std::span<const std::uint8_t, Rijndael256::BlockSize> iv,
                                  std::string_view cipherText);

} // namespace common
