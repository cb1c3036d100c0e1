/*
 * Encrypts and decrypts 32-byte blocks with Rijndael, and chains them in CBC mode for text of any
 * length. The lookup tables are computed at compile time; the constructor expands the key into 15
 * round keys, which EncryptBlock applies first to last and DecryptBlock last to first. The step
 * functions change one State in place, and their order in the two block methods must stay
 * mirrored. The CBC functions build a cipher for each call and handle the padding.
 */
#include "common/Rijndael256.h"

#include "common/Cipher.h"

#include <openssl/crypto.h>

#include <cstring>

namespace common {
namespace {

// GF(2^8) arithmetic modulo x^8 + x^4 + x^3 + x + 1, used to build the tables
// at compile time so no magic table has to be trusted by eye.
constexpr std::uint8_t XTime(std::uint8_t a) {
    // Doubling 0x80 overflows the byte: the cast drops the ninth bit and 0x1b folds it back in,
    // giving 0x1b.
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication, with XOR as the addition. For b = 13 (binary 1101) it combines a,
// 4a and 8a.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b != 0) {
        if (b & 1) {
            r ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inv{};
    std::array<std::uint8_t, 256> mul2{}, mul3{}, mul9{}, mul11{}, mul13{}, mul14{};
};

constexpr Tables BuildTables() {
    Tables t;
    // Powers of the generator 3 give logarithms, and so inverses, cheaply.
    std::array<std::uint8_t, 255> exp{};
    std::array<int, 256> log{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = p;
        log[p] = i;
        // p ^ XTime(p) is p times 3. Its powers run through all 255 non-zero bytes, so every log
        // entry except log[0] gets set.
        p = static_cast<std::uint8_t>(p ^ XTime(p));
    }
    // The inverse of 3^n is 3^(255 - n). For x = 1 the log is 0 and the index would be 255, one
    // past the end, so % 255 brings it back to 0. Zero has no logarithm and is handled apart.
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse (0 maps to 0), then the affine transform.
        const std::uint8_t invX = x == 0 ? 0 : exp[(255 - log[x]) % 255];
        std::uint8_t s = invX;
        for (int k = 1; k <= 4; ++k) {
            // XORs in the inverse rotated left by k bits; the shift pair is an 8-bit rotation.
            s ^= static_cast<std::uint8_t>((invX << k) | (invX >> (8 - k)));
        }
        s ^= 0x63;
        t.sbox[x] = s;
        // Filled in the same pass, so inv undoes sbox by construction: sbox[0] is 0x63, hence
        // inv[0x63] is 0.
        t.inv[s] = static_cast<std::uint8_t>(x);
        const auto b = static_cast<std::uint8_t>(x);
        t.mul2[x] = Mul(b, 2);
        t.mul3[x] = Mul(b, 3);
        t.mul9[x] = Mul(b, 9);
        t.mul11[x] = Mul(b, 11);
        t.mul13[x] = Mul(b, 13);
        t.mul14[x] = Mul(b, 14);
    }
    return t;
}

constexpr Tables T = BuildTables();
// Stops the build if a change to the arithmetic above alters these known entries.
static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x53] == 0xed && T.inv[0x63] == 0x00);

constexpr int Nb = 8; // columns of the state
// Row r of the state moves left by Shift[r] columns; 1, 3, 4 are the offsets
// for a 256-bit block (AES's 128-bit block uses 1, 2, 3).
constexpr int Shift[4] = {0, 1, 3, 4};

using State = std::uint8_t[4 * Nb]; // byte (row r, column c) at r + 4c, the input byte order

std::uint32_t SubWord(std::uint32_t w) {
    return (std::uint32_t{T.sbox[(w >> 24) & 0xff]} << 24) | (std::uint32_t{T.sbox[(w >> 16) & 0xff]} << 16) |
           (std::uint32_t{T.sbox[(w >> 8) & 0xff]} << 8) | std::uint32_t{T.sbox[w & 0xff]};
}

// Row 0 takes the top byte of the word, matching how the constructor packs the key. XOR undoes
// itself, so both directions share this function.
void AddRoundKey(State s, const std::uint32_t* w) {
    for (int c = 0; c < Nb; ++c) {
        s[4 * c + 0] ^= static_cast<std::uint8_t>(w[c] >> 24);
        s[4 * c + 1] ^= static_cast<std::uint8_t>(w[c] >> 16);
        s[4 * c + 2] ^= static_cast<std::uint8_t>(w[c] >> 8);
        s[4 * c + 3] ^= static_cast<std::uint8_t>(w[c]);
    }
}

void SubBytes(State s, const std::array<std::uint8_t, 256>& box) {
    for (int i = 0; i < 4 * Nb; ++i) {
        s[i] = box[s[i]];
    }
}

// Row 2 moves by 3: going forward, column 0 takes the byte of column 3, and the inverse gives
// column 3 the byte of column 0. Adding Nb keeps the left side of % from going negative.
void ShiftRows(State s, bool inverse) {
    std::uint8_t row[Nb];
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < Nb; ++c) {
            // The row is copied first because writing in place would overwrite bytes that later
            // columns still need.
            row[c] = s[r + 4 * c];
        }
        for (int c = 0; c < Nb; ++c) {
            const int from = inverse ? (c - Shift[r] + Nb) % Nb : (c + Shift[r]) % Nb;
            s[r + 4 * c] = row[from];
        }
    }
}

void MixColumns(State s) {
    for (int c = 0; c < Nb; ++c) {
        std::uint8_t* a = s + 4 * c;
        // All four outputs need the old column, so it is saved before a[0] is overwritten.
        const std::uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
        a[0] = T.mul2[a0] ^ T.mul3[a1] ^ a2 ^ a3;
        a[1] = a0 ^ T.mul2[a1] ^ T.mul3[a2] ^ a3;
        a[2] = a0 ^ a1 ^ T.mul2[a2] ^ T.mul3[a3];
        a[3] = T.mul3[a0] ^ a1 ^ a2 ^ T.mul2[a3];
    }
}

// Multiplies by the inverse of the MixColumns matrix, so the two sets of factors must change
// together or not at all.
void InvMixColumns(State s) {
    for (int c = 0; c < Nb; ++c) {
        std::uint8_t* a = s + 4 * c;
        const std::uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
        a[0] = T.mul14[a0] ^ T.mul11[a1] ^ T.mul13[a2] ^ T.mul9[a3];
        a[1] = T.mul9[a0] ^ T.mul14[a1] ^ T.mul11[a2] ^ T.mul13[a3];
        a[2] = T.mul13[a0] ^ T.mul9[a1] ^ T.mul14[a2] ^ T.mul11[a3];
        a[3] = T.mul11[a0] ^ T.mul13[a1] ^ T.mul9[a2] ^ T.mul14[a3];
    }
}

} // namespace

// Expands the 8 key words to 120, 8 for each of 15 round keys. Each new word is the one 8 places
// back XOR the previous word, which is transformed first at every fourth position.
Rijndael256::Rijndael256(std::span<const std::uint8_t, KeySize> key) {
    constexpr int Nk = 8;
    for (int i = 0; i < Nk; ++i) {
        roundKeys_[i] = (std::uint32_t{key[4 * i]} << 24) | (std::uint32_t{key[4 * i + 1]} << 16) |
                        (std::uint32_t{key[4 * i + 2]} << 8) | std::uint32_t{key[4 * i + 3]};
    }
    std::uint8_t rcon = 0x01;
    for (int i = Nk; i < Words; ++i) {
        std::uint32_t temp = roundKeys_[i - 1];
        if (i % Nk == 0) {
            // Word 8 is word 0 XOR the transformed word 7: rotated left one byte, substituted,
            // then XORed with rcon in its top byte.
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{rcon} << 24);
            rcon = XTime(rcon);
        } else if (i % Nk == 4) {
            // Halfway through each group, as at word 12, the previous word is substituted but
            // neither rotated nor given a round constant.
            temp = SubWord(temp);
        }
        roundKeys_[i] = roundKeys_[i - Nk] ^ temp;
    }
}

Rijndael256::~Rijndael256() {
    OPENSSL_cleanse(roundKeys_.data(), sizeof(roundKeys_));
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    // Working on a local copy is what lets in and out be the same buffer.
    State s;
    std::memcpy(s, in, BlockSize);
    AddRoundKey(s, &roundKeys_[0]);
    for (int round = 1; round < Rounds; ++round) {
        SubBytes(s, T.sbox);
        ShiftRows(s, false);
        MixColumns(s);
        AddRoundKey(s, &roundKeys_[round * Nb]);
    }
    // The last round has no MixColumns, and DecryptBlock relies on that by starting without
    // InvMixColumns.
    SubBytes(s, T.sbox);
    ShiftRows(s, false);
    AddRoundKey(s, &roundKeys_[Rounds * Nb]);
    std::memcpy(out, s, BlockSize);
    OPENSSL_cleanse(s, sizeof(s));
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s;
    std::memcpy(s, in, BlockSize);
    AddRoundKey(s, &roundKeys_[Rounds * Nb]);
    for (int round = Rounds - 1; round >= 1; --round) {
        ShiftRows(s, true);
        SubBytes(s, T.inv);
        // The round key comes off before InvMixColumns because encryption added it after
        // MixColumns.
        AddRoundKey(s, &roundKeys_[round * Nb]);
        InvMixColumns(s);
    }
    ShiftRows(s, true);
    SubBytes(s, T.inv);
    AddRoundKey(s, &roundKeys_[0]);
    std::memcpy(out, s, BlockSize);
    OPENSSL_cleanse(s, sizeof(s));
}

std::string Rijndael256CbcEncrypt(std::span<const std::uint8_t, Rijndael256::KeySize> key,
                                  std::span<const std::uint8_t, Rijndael256::BlockSize> iv,
                                  std::string_view plainText) {
    constexpr std::size_t B = Rijndael256::BlockSize;
    // 5 bytes of text get 27 bytes of value 27; 32 bytes get a whole extra block of value 32.
    const std::size_t pad = B - plainText.size() % B; // 1..32: always at least one byte
    std::string out(plainText);
    out.append(pad, static_cast<char>(pad));

    const Rijndael256 cipher(key);
    std::uint8_t chain[B];
    std::memcpy(chain, iv.data(), B);
    auto* data = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t off = 0; off < out.size(); off += B) {
        for (std::size_t i = 0; i < B; ++i) {
            chain[i] ^= data[off + i];
        }
        // chain now holds the cipher block just made, which the next block is mixed with; the
        // first block used the iv.
        cipher.EncryptBlock(chain, chain);
        std::memcpy(data + off, chain, B);
    }
    return out;
}

std::string Rijndael256CbcDecrypt(std::span<const std::uint8_t, Rijndael256::KeySize> key,
                                  std::span<const std::uint8_t, Rijndael256::BlockSize> iv,
                                  std::string_view cipherText) {
    constexpr std::size_t B = Rijndael256::BlockSize;
    // Encryption always adds padding, so even empty text gives 32 bytes and an empty input cannot
    // be valid.
    if (cipherText.empty() || cipherText.size() % B != 0) {
        throw CipherError("cipher text is " + std::to_string(cipherText.size()) +
                          " bytes, not a positive multiple of 32");
    }
    const Rijndael256 cipher(key);
    std::string out(cipherText.size(), '\0');
    const auto* in = reinterpret_cast<const std::uint8_t*>(cipherText.data());
    auto* data = reinterpret_cast<std::uint8_t*>(out.data());
    const std::uint8_t* prev = iv.data();
    for (std::size_t off = 0; off < cipherText.size(); off += B) {
        cipher.DecryptBlock(in + off, data + off);
        for (std::size_t i = 0; i < B; ++i) {
            data[off + i] ^= prev[i];
        }
        // prev points into the cipher text, which stays intact because the plain text goes to a
        // separate buffer.
        prev = in + off;
    }

    const std::uint8_t pad = data[out.size() - 1];
    // The range is tested first, so the loop reads at most the last 32 bytes, which out is sure to
    // hold.
    bool ok = pad >= 1 && pad <= B;
    for (std::size_t i = 0; ok && i < pad; ++i) {
        ok = data[out.size() - 1 - i] == pad;
    }
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        throw CipherError("bad padding (wrong pass phrase or damaged text)");
    }
    out.resize(out.size() - pad);
    return out;
}

} // namespace common
