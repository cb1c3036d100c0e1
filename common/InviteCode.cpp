/*
 * Turns a non-negative account number into a short invite code and back. The number is split into
 * six base-36 digits, which a fixed table of linear equations modulo 36 mixes into six code
 * values, and a weighted sum of those adds a check character. The decoder tests the check first
 * and then solves the equations in table order. Both directions share the tables, so changing a
 * number in them breaks the codes already given out.
 */
#include "common/InviteCode.h"

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace common {
namespace {

constexpr int Digits = 6;

// One code value: newWeight * d[newDigit] + sum(weights[j] * d[j]) + addend,
// modulo 36, where weights[] only touches digits of earlier rows.
struct MixRow {
    int newDigit;
    int newWeight;
    std::array<int, Digits> weights;
    int addend;
};

// Row order matters: each row brings in one new digit beside digits from rows above. Row 0 is 5 *
// d[3] + 7, and row 2 adds 3 * d[0] and 2 * d[3], both known by then, to 11 * d[5] + 13.
constexpr std::array<MixRow, Digits> Mix = {{
    {3, 5, {0, 0, 0, 0, 0, 0}, 7},
    {0, 7, {0, 0, 0, 0, 0, 0}, 11},
    {5, 11, {3, 0, 0, 2, 0, 0}, 13},
    {1, 13, {4, 0, 0, 0, 0, 1}, 17},
    {4, 17, {0, 3, 0, 2, 0, 0}, 19},
    {2, 19, {0, 0, 0, 0, 1, 5}, 23},
}};

// Each weight is coprime to 36, so changing any single code value always changes the sum.
constexpr std::array<int, Digits> CheckWeights = {1, 5, 7, 11, 13, 17};

constexpr int Mod36(long long v) {
    // The remainder takes the sign of v: -7 % 36 is -7, which has to become 29.
    const int r = static_cast<int>(v % 36);
    return r < 0 ? r + 36 : r;
}

// Finds x with w * x = 1 modulo 36 by trial: 5 gives 29, as 145 = 4 * 36 + 1. Zero is never an
// inverse, so it can mean that none exists, as for 6.
constexpr int Inverse36(int w) {
    for (int x = 1; x < 36; ++x) {
        if (Mod36(static_cast<long long>(w) * x) == 1) {
            return x;
        }
    }
    return 0;
}

// Walks the rows as the decoder does, marking digits as known, so a table that could not be solved
// fails at compile time.
constexpr bool MixIsSound() {
    std::array<bool, Digits> known{};
    for (const MixRow& row : Mix) {
        if (known[row.newDigit] || Inverse36(row.newWeight) == 0) {
            return false;
        }
        for (int j = 0; j < Digits; ++j) {
            if (row.weights[j] < 0 || (row.weights[j] != 0 && !known[j])) {
                return false;
            }
        }
        known[row.newDigit] = true;
    }
    for (int w : CheckWeights) {
        if (Inverse36(w) == 0) {
            return false;
        }
    }
    return true;
}
static_assert(MixIsSound(), "every new digit needs a weight coprime to 36 and only earlier digits beside it");

int CheckValue(const std::array<int, Digits>& codes) {
    long long sum = 0;
    for (int i = 0; i < Digits; ++i) {
        sum += static_cast<long long>(CheckWeights[i]) * codes[i];
    }
    return Mod36(sum);
}

} // namespace

std::string InviteCode::ClientNoToInvID(int id) {
    if (id < 0) {
        return "-";
    }
    std::array<int, Digits> d{};
    int rest = id;
    // Fills from the least significant digit at the back. Six digits are enough for every int,
    // since 36^6 is 2176782336.
    for (int i = Digits - 1; i >= 0; --i) {
        d[i] = rest % Base;
        rest /= Base;
    }
    std::array<int, Digits> codes{};
    for (int k = 0; k < Digits; ++k) {
        const MixRow& row = Mix[k];
        // For id 1 only d[5] is 1, so the codes are 7, 11, 24, 18, 19 and 28; the check value is
        // 1151 modulo 36 = 35, and the result is "7boijsz".
        long long v = static_cast<long long>(row.newWeight) * d[row.newDigit] + row.addend;
        for (int j = 0; j < Digits; ++j) {
            v += static_cast<long long>(row.weights[j]) * d[j];
        }
        codes[k] = Mod36(v);
    }
    std::string out;
    out.reserve(Length);
    for (int c : codes) {
        out += CodeToChar(c);
    }
    out += CodeToChar(CheckValue(codes));
    return out;
}

int InviteCode::InvID2ClientNo(std::string_view invCode) {
    if (invCode.size() != static_cast<std::size_t>(Length)) {
        return -1;
    }
    std::array<int, Length> values{};
    for (int i = 0; i < Length; ++i) {
        char ch = invCode[static_cast<std::size_t>(i)];
        if (ch >= 'A' && ch <= 'Z') {
            // Upper case is folded, so a code may be typed in either case.
            ch = static_cast<char>(ch - 'A' + 'a');
        }
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z'))) {
            return -1; // the encoder never writes it, so no valid code holds it
        }
        values[i] = CharToCode(ch);
    }
    std::array<int, Digits> codes{};
    for (int i = 0; i < Digits; ++i) {
        codes[i] = values[i];
    }
    if (values[Digits] != CheckValue(codes)) {
        return -1;
    }
    std::array<int, Digits> d{};
    for (int k = 0; k < Digits; ++k) {
        const MixRow& row = Mix[k];
        long long v = static_cast<long long>(codes[k]) - row.addend;
        for (int j = 0; j < Digits; ++j) {
            v -= static_cast<long long>(row.weights[j]) * d[j];
        }
        // Multiplying by the inverse undoes newWeight. For "7boijsz" row 2 leaves 24 - 13 = 11,
        // and 11 * 23 = 253 gives d[5] = 1. Digits not yet solved have weight zero in the row, so
        // their initial zeros do no harm.
        d[row.newDigit] = Mod36(Mod36(v) * static_cast<long long>(Inverse36(row.newWeight)));
    }
    long long id = 0;
    for (int i = 0; i < Digits; ++i) {
        id = id * Base + d[i];
    }
    // Six digits reach 36^6 - 1, beyond int: such a code passes the check but
    // names no account.
    return id > INT_MAX ? -1 : static_cast<int>(id);
}

std::string InviteCode::CodeToChar(int code) {
    if (code < 0 || code >= Base) {
        throw std::out_of_range("invite code value " + std::to_string(code) + " is outside 0-35");
    }
    return std::string(1, static_cast<char>(code < 10 ? '0' + code : 'a' + code - 10));
}

// Does no checking: only 0-9 and a-z give 0 to 35, while 'A' would give -22. The decoder therefore
// folds and filters characters first.
int InviteCode::CharToCode(char ch) {
    const int c = static_cast<unsigned char>(ch);
    return c < ':' ? c - 48 : c - 87;
}

// Any p of zero or below yields 1. For 3 to the 5th, the bits of 5 pick 3 and 81, giving 243.
int InviteCode::PowerInt(int a, int p) {
    // Square and multiply in unsigned arithmetic: wraps instead of overflowing.
    unsigned int result = 1;
    unsigned int base = static_cast<unsigned int>(a);
    for (unsigned int e = p > 0 ? static_cast<unsigned int>(p) : 0u; e != 0; e >>= 1) {
        if (e & 1u) {
            result *= base;
        }
        base *= base;
    }
    return static_cast<int>(result);
}

} // namespace common
