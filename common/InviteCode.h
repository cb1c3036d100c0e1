// Invite codes: the seven-character text form of an account number that
// players exchange. The game server decodes the same codes, so the constants
// below are fixed for good: changing any of them orphans every code given out.
//
// Encoding of a non-negative id:
//   d0..d5  the six base-36 digits of id, most significant first
//           (36^6 = 2176782336 > INT_MAX, so every non-negative int fits)
//   c0 = ( 5*d3                  +  7) mod 36
//   c1 = ( 7*d0                  + 11) mod 36
//   c2 = (11*d5 + 2*d3 + 3*d0    + 13) mod 36
//   c3 = (13*d1 + 1*d5 + 4*d0    + 17) mod 36
//   c4 = (17*d4 + 3*d1 + 2*d3    + 19) mod 36
//   c5 = (19*d2 + 1*d4 + 5*d5    + 23) mod 36
//   c6 = (1*c0 + 5*c1 + 7*c2 + 11*c3 + 13*c4 + 17*c5) mod 36   (the check value)
//   code = the characters of c0..c6, "0"-"9" then "a"-"z" for 0-35
//
// Each code value brings in exactly one new digit, with a weight coprime to 36,
// so the decoder recovers d3, d0, d5, d1, d4, d2 in that order. Every check
// weight is coprime to 36 too, so changing any one character of a valid code
// to another character of the alphabet always breaks the check.
#pragma once

#include <string>
#include <string_view>

namespace common {

class InviteCode {
public:
    static constexpr int Length = 7;
    static constexpr int Base = 36;

    // The invite code of account number `id`; "-" when id is negative.
    static std::string ClientNoToInvID(int id);

    // The account number of an invite code (either case), or -1 when the code
    // is not 7 characters, has a character outside "0"-"9" / "a"-"z", fails the
    // check, or stands for a number above INT_MAX.
    static int InvID2ClientNo(std::string_view invCode);

    // "0"-"9", "a"-"z" for 0-35; throws std::out_of_range for other values.
    static std::string CodeToChar(int code);

    // Characters below ':' give their code minus 48, all others their code
    // minus 87 ('a'-'z' give 10-35); other characters give values outside 0-35.
    static int CharToCode(char ch);

    // a to the power p for p >= 0, 1 when p <= 0. The caller keeps the result
    // within int (larger results wrap rather than overflow).
    static int PowerInt(int a, int p);
};

} // namespace common
