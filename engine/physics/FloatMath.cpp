#include "engine/physics/FloatMath.h"

// No standard header here: this file defines the C names that <cmath> declares, and gives them
// hidden visibility, which a prior declaration would forbid. Built, like every target, with
// -ffp-contract=off, so the order of the roundings below is the code's.

namespace {

using uint32_t = unsigned int;
using uint64_t = unsigned long long;
static_assert(sizeof(uint32_t) == 4 && sizeof(uint64_t) == 8 && sizeof(float) == 4 && sizeof(double) == 8);

template <class To, class From> constexpr To BitCast(From f) {
    return __builtin_bit_cast(To, f);
}

constexpr double kPi = 3.141592653589793116;
constexpr double kPio2 = 1.570796326794896558;
constexpr double kPio6 = 0.5235987755982988731;
constexpr double kSqrt3 = 1.732050807568877193;
constexpr double kTanPio12 = 0.2679491924311227075;
constexpr float kNaN = __builtin_nanf("");
constexpr float kInf = __builtin_inff();

bool IsNaN(float x) {
    return x != x;
}
float Abs(float x) {
    return BitCast<float>(BitCast<uint32_t>(x) & 0x7fffffffu);
}
bool SignBit(float x) {
    return (BitCast<uint32_t>(x) >> 31) != 0;
}
float WithSign(float magnitude, bool negative) {
    const uint32_t bits = BitCast<uint32_t>(magnitude) & 0x7fffffffu;
    return BitCast<float>(bits | (negative ? 0x80000000u : 0u));
}
// Correctly rounded by IEEE 754 (one instruction on both processors).
double Sqrt(double x) {
    return __builtin_sqrt(x);
}

// atan(a) for 0 <= a <= 1: a = tan(pi/6 + b) moves a above tan(pi/12) to |b| <= tan(pi/12),
// where the alternating series to a^31 leaves an error below 2^-60.
double AtanUnit(double a) {
    double base = 0.0;
    if (a > kTanPio12) {
        a = (a * kSqrt3 - 1.0) / (a + kSqrt3);
        base = kPio6;
    }
    const double a2 = a * a;
    double p = 0.0;
    for (int n = 15; n >= 0; --n) {
        const double c = (n % 2 == 0 ? 1.0 : -1.0) / (2 * n + 1);
        p = c + a2 * p;
    }
    return base + a * p;
}

// atan(y / x) for y, x >= 0, not both zero, finite.
double AtanRatio(double y, double x) {
    if (y > x)
        return kPio2 - AtanUnit(x / y);
    return AtanUnit(y / x);
}

// atan2 for finite y, x with y != 0 or x != 0, as double; the signs as in C's atan2.
double Atan2Finite(double y, double x, bool xNegative) {
    const double ay = y < 0 ? -y : y;
    const double ax = x < 0 ? -x : x;
    double r = AtanRatio(ay, ax);
    if (xNegative)
        r = kPi - r;
    return y < 0 ? -r : r;
}

// The bits of 2/pi after the point, enough for a float's whole exponent range.
constexpr uint32_t kTwoOverPi[8] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                    0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561};
int TwoOverPiBit(int i) { // bit i, counted from 1 after the point; 0 before it
    if (i < 1 || i > 256)
        return 0;
    return static_cast<int>((kTwoOverPi[(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1U);
}

// x = r + q * pi/2 with |r| <= pi/4 (a little more at rounding), exact in integers: x is
// m * 2^e, and m * 2^e * 2/pi mod 4 needs only the 128 bits of 2/pi from weight 2^(1-e) on.
double ReducePio2(float x, int& quadrant) {
    const uint32_t bits = BitCast<uint32_t>(x) & 0x7fffffffu;
    const int biased = static_cast<int>(bits >> 23);
    const uint64_t m = (bits & 0x7fffffu) | (biased != 0 ? 0x800000u : 0u);
    const int e = (biased != 0 ? biased : 1) - 150;
    unsigned __int128 window = 0;
    for (int j = 0; j < 128; ++j)
        window = (window << 1) | static_cast<unsigned>(TwoOverPiBit(e - 1 + j));
    const unsigned __int128 product = window * m; // x * 2/pi mod 4, in units of 2^-126
    int q = static_cast<int>(product >> 126);
    const unsigned __int128 fraction = product << 2; // units of 2^-128
    __int128 signedFraction = static_cast<__int128>(fraction);
    if (fraction >> 127)
        ++q; // a fraction of one half or more rounds up; signedFraction < 0
    quadrant = q & 3;
    const double f = static_cast<double>(signedFraction) * 0x1p-128;
    return f * kPio2;
}

// sin and cos of |r| <= pi/4 + a little, by their series (error below 2^-60).
void SinCos(double r, double& s, double& c) {
    const double r2 = r * r;
    double ps = 0.0, pc = 0.0;
    for (int n = 11; n >= 1; --n) {
        ps = 1.0 - r2 * ps / ((2.0 * n) * (2.0 * n + 1.0));
        pc = 1.0 - r2 * pc / ((2.0 * n - 1.0) * (2.0 * n));
    }
    s = r * ps;
    c = pc;
}

// 2^k as a double, for |k| < 1000.
double Pow2(int k) {
    return BitCast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// e^y - 1 for 0 <= y <= 20: y = k ln2 + r with |r| <= ln2 / 2, the series of e^r - 1 to r^18.
double Expm1(double y) {
    constexpr double kLn2Hi = 6.93147180369123816490e-01; // trailing zeros: k * kLn2Hi is exact
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    const int k = static_cast<int>(y * kInvLn2 + 0.5); // NOLINT(bugprone-incorrect-roundings): y >= 0
    const double r = (y - k * kLn2Hi) - k * kLn2Lo;
    double p = 1.0;
    for (int j = 18; j >= 2; --j)
        p = 1.0 + r * p / j;
    const double em1 = r * p;
    if (k == 0)
        return em1;
    return (em1 + 1.0) * Pow2(k) - 1.0;
}

} // namespace

extern "C" {

float mc_atanf(float x) noexcept {
    if (IsNaN(x))
        return x;
    const double a = Abs(x);
    const double r = a > 1.0 ? kPio2 - AtanUnit(1.0 / a) : AtanUnit(a);
    return WithSign(static_cast<float>(r), SignBit(x));
}

float mc_atan2f(float y, float x) noexcept {
    if (IsNaN(x) || IsNaN(y))
        return x + y;
    const bool yNeg = SignBit(y);
    const bool xNeg = SignBit(x);
    if (y == 0.0f)
        return WithSign(xNeg ? static_cast<float>(kPi) : 0.0f, yNeg);
    if (Abs(y) == kInf) {
        if (Abs(x) == kInf)
            return WithSign(static_cast<float>(xNeg ? 3.0 * kPi / 4.0 : kPi / 4.0), yNeg);
        return WithSign(static_cast<float>(kPio2), yNeg);
    }
    if (x == 0.0f)
        return WithSign(static_cast<float>(kPio2), yNeg);
    if (Abs(x) == kInf)
        return WithSign(xNeg ? static_cast<float>(kPi) : 0.0f, yNeg);
    return static_cast<float>(Atan2Finite(y, x, xNeg));
}

float mc_asinf(float x) noexcept {
    if (IsNaN(x))
        return x;
    const double a = Abs(x);
    if (a > 1.0)
        return kNaN;
    if (a == 0.0)
        return x;
    const double c = Sqrt((1.0 - a) * (1.0 + a));
    return WithSign(static_cast<float>(AtanRatio(a, c)), SignBit(x));
}

float mc_acosf(float x) noexcept {
    if (IsNaN(x))
        return x;
    const double a = Abs(x);
    if (a > 1.0)
        return kNaN;
    const double s = Sqrt((1.0 - a) * (1.0 + a));
    const double r = AtanRatio(s, a);
    return static_cast<float>(SignBit(x) ? kPi - r : r);
}

float mc_tanf(float x) noexcept {
    if (IsNaN(x))
        return x;
    if (Abs(x) == kInf)
        return kNaN;
    if (x == 0.0f)
        return x; // keeps the sign of zero
    // tan(-x) = -tan(x): reduce |x|.
    int quadrant = 0;
    const float a = Abs(x);
    const double r = a <= 0.78539816f ? static_cast<double>(a) : ReducePio2(a, quadrant);
    double s = 0.0, c = 0.0;
    SinCos(r, s, c);
    const double t = (quadrant & 1) ? -c / s : s / c;
    return WithSign(static_cast<float>(t < 0 ? -t : t), SignBit(x) != (t < 0));
}

float mc_tanhf(float x) noexcept {
    if (IsNaN(x))
        return x;
    const double a = Abs(x);
    if (a >= 10.0)
        return WithSign(1.0f, SignBit(x)); // 1 - tanh(10) is below half a float ulp
    if (a == 0.0)
        return x;
    const double e = Expm1(2.0 * a);
    return WithSign(static_cast<float>(e / (e + 2.0)), SignBit(x));
}

// The C names, bound inside each binary (hidden) so that neither libm nor a phone's C library
// answers these calls.
#define MC_FLOATMATH_ALIAS(name, impl) __attribute__((alias(#impl), visibility("hidden")))
float acosf(float) noexcept MC_FLOATMATH_ALIAS(acosf, mc_acosf);
float asinf(float) noexcept MC_FLOATMATH_ALIAS(asinf, mc_asinf);
float atanf(float) noexcept MC_FLOATMATH_ALIAS(atanf, mc_atanf);
float atan2f(float, float) noexcept MC_FLOATMATH_ALIAS(atan2f, mc_atan2f);
float tanf(float) noexcept MC_FLOATMATH_ALIAS(tanf, mc_tanf);
float tanhf(float) noexcept MC_FLOATMATH_ALIAS(tanhf, mc_tanhf);
#undef MC_FLOATMATH_ALIAS

} // extern "C"
