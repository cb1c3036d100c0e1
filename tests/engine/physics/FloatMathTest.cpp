/*
 * Checks the mc_ float functions in three ways: closeness to the double-precision library over
 * many inputs, exact results at special values, and a digest of result bits that must match on
 * every machine. A further test checks that the plain C names link to the same functions. The
 * accuracy and digest tests share one table of functions and one deterministic input generator, so
 * changing either also changes the digest.
 */
#include "engine/physics/FloatMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Unary = float (*)(float) noexcept;

// Maps floats to integers in numeric order, so neighbours differ by 1 and both zeros become 0. The
// smallest denormal gives 1 and its negative -1, two steps apart. The result is 64-bit because the
// distance between values of opposite sign can exceed 32 bits.
int64_t Ordered(float f) {
    const int32_t i = std::bit_cast<int32_t>(f);
    return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}
int64_t UlpDistance(float a, float b) {
    return std::llabs(Ordered(a) - Ordered(b));
}
// Stricter than == for zeros, since -0 and +0 differ here, but looser for NaN, where any two match
// whatever their payload.
bool SameBits(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Inputs spread over the float bit patterns of [lo, hi] (both signs when lo < 0), plus every
// step of a fine grid near the values the physics meets most.
std::vector<float> Inputs(float lo, float hi, int count) {
    std::vector<float> out;
    // A fixed seed gives the same inputs on every run and machine, which the digest depends on.
    uint64_t state = 0x9e3779b97f4a7c15ull;
    while (static_cast<int>(out.size()) < count) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the upper half of the state because the low bits of such a generator repeat with
        // short periods. Random bit patterns spread over the exponents, so tiny values are drawn
        // as readily as huge ones.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(state >> 32));
        // Rejected patterns do not count, so the loop runs until enough values fall in range; a
        // very narrow range would make it slow.
        if (std::isfinite(f) && f >= lo && f <= hi)
            out.push_back(f);
    }
    for (int i = -2000; i <= 2000; ++i) {
        // The grid has 4001 points: with hi = 1 it covers -1 to 1 in steps of 0.0005, and with hi
        // of 2 or more, -2 to 2 in steps of 0.001. These come on top of count, so 40000 yields
        // 44001 inputs when lo admits them all.
        const float f = static_cast<float>(i) / 2000.0f * (hi < 2.0f ? hi : 2.0f);
        if (f >= lo)
            out.push_back(f);
    }
    return out;
}

// The bounds keep inputs inside the function's domain, as for acosf and asinf, where results
// outside -1 to 1 would be NaN.
struct UnaryCase {
    const char* name;
    Unary ours;
    double (*reference)(double);
    float lo, hi;
};

// The lambdas pick the double overload of each std function. For tanhf, 20 is far enough, as the
// float result is already 1 from about 9 on.
const UnaryCase kUnary[] = {
    {"acosf", mc_acosf, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
    {"asinf", mc_asinf, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
    {"atanf", mc_atanf, [](double x) { return std::atan(x); }, -3e38f, 3e38f},
    {"tanf", mc_tanf, [](double x) { return std::tan(x); }, -3e38f, 3e38f},
    {"tanhf", mc_tanhf, [](double x) { return std::tanh(x); }, -20.0f, 20.0f},
};

// Against the C library's double functions rounded once to float: the same but where the
// true value lies within a hair of a rounding boundary, never more than one ulp apart.
TEST(FloatMathTest, MatchesTheDoubleFunctionsRoundedToFloat) {
    for (const UnaryCase& c : kUnary) {
        int differ = 0;
        for (float x : Inputs(c.lo, c.hi, 40000)) {
            const float ours = c.ours(x);
            // Widening x to double is exact, so the reference is rounded to float only once, here.
            const float ref = static_cast<float>(c.reference(x));
            ASSERT_LE(UlpDistance(ours, ref), 1) << c.name << "(" << x << ")";
            // Counts results that are one ulp off, which the assertion above tolerates singly but
            // the limit below keeps rare.
            differ += ours != ref;
        }
        EXPECT_LE(differ, 2) << c.name;
    }
    int differ = 0;
    // Both lists hold the same 4301 values, making about 18.5 million pairs that cover all four
    // quadrants and both axes.
    const std::vector<float> ys = Inputs(-1e6f, 1e6f, 300);
    const std::vector<float> xs = Inputs(-1e6f, 1e6f, 300);
    for (float y : ys) {
        for (float x : xs) {
            const float ours = mc_atan2f(y, x);
            const float ref = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            ASSERT_LE(UlpDistance(ours, ref), 1) << "atan2f(" << y << ", " << x << ")";
            differ += ours != ref;
        }
    }
    EXPECT_LE(differ, 10);
}

// Covers what the sampled test cannot: NaN, infinities, negative zero and arguments outside the
// domain. The sign of zero matters for atan2f, where (0, 0) gives 0 but (0, -0) gives pi.
TEST(FloatMathTest, EdgeValuesFollowTheCLibraryRules) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float pi = 3.14159265f, pio2 = 1.57079633f, pio4 = 0.785398163f;
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        std::string what;
        float got, want;
    } cases[] = {
        {"acosf(1)", mc_acosf(1.0f), 0.0f},
        {"acosf(-1)", mc_acosf(-1.0f), pi},
        {"acosf(0)", mc_acosf(0.0f), pio2},
        {"acosf(1.5)", mc_acosf(1.5f), nan},
        {"acosf(nan)", mc_acosf(nan), nan},
        {"asinf(-0)", mc_asinf(-0.0f), -0.0f},
        {"asinf(-1)", mc_asinf(-1.0f), -pio2},
        {"asinf(-1.0001)", mc_asinf(-1.0001f), nan},
        {"asinf(denorm)", mc_asinf(tiny), tiny},
        {"atanf(-0)", mc_atanf(-0.0f), -0.0f},
        {"atanf(inf)", mc_atanf(inf), pio2},
        {"atanf(-inf)", mc_atanf(-inf), -pio2},
        {"atanf(nan)", mc_atanf(nan), nan},
        {"atan2f(0, 0)", mc_atan2f(0.0f, 0.0f), 0.0f},
        {"atan2f(-0, 0)", mc_atan2f(-0.0f, 0.0f), -0.0f},
        {"atan2f(0, -0)", mc_atan2f(0.0f, -0.0f), pi},
        {"atan2f(-0, -1)", mc_atan2f(-0.0f, -1.0f), -pi},
        {"atan2f(1, 0)", mc_atan2f(1.0f, 0.0f), pio2},
        {"atan2f(-1, -0)", mc_atan2f(-1.0f, -0.0f), -pio2},
        {"atan2f(inf, inf)", mc_atan2f(inf, inf), pio4},
        {"atan2f(-inf, -inf)", mc_atan2f(-inf, -inf), -3.0f * pio4},
        {"atan2f(inf, 5)", mc_atan2f(inf, 5.0f), pio2},
        {"atan2f(5, -inf)", mc_atan2f(5.0f, -inf), pi},
        {"atan2f(-5, inf)", mc_atan2f(-5.0f, inf), -0.0f},
        {"atan2f(nan, 1)", mc_atan2f(nan, 1.0f), nan},
        {"atan2f(1, nan)", mc_atan2f(1.0f, nan), nan},
        {"atan2f(denorm, 1e30)", mc_atan2f(tiny, 1e30f), 0.0f},
        {"tanf(-0)", mc_tanf(-0.0f), -0.0f},
        {"tanf(inf)", mc_tanf(inf), nan},
        {"tanf(nan)", mc_tanf(nan), nan},
        {"tanf(denorm)", mc_tanf(-tiny), -tiny},
        {"tanhf(-0)", mc_tanhf(-0.0f), -0.0f},
        {"tanhf(inf)", mc_tanhf(inf), 1.0f},
        {"tanhf(-inf)", mc_tanhf(-inf), -1.0f},
        {"tanhf(-10)", mc_tanhf(-10.0f), -1.0f},
        {"tanhf(nan)", mc_tanhf(nan), nan},
        {"tanhf(denorm)", mc_tanhf(tiny), tiny},
    };
    // Compares bits because == would reject a correct NaN and accept a zero of the wrong sign.
    for (const Case& c : cases)
        EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << " = " << c.got;
}

// The binaries that link the physics bind the C names to these functions, ahead of libm:
// Bullet's btAtan2 and our std::atan2(float, float) give the same results on every processor.
TEST(FloatMathTest, TheCNamesResolveToOurFunctions) {
    // Comparing addresses shows which definition the linker chose; if libm's came first, these
    // would differ even where the results agree.
    EXPECT_EQ(reinterpret_cast<void*>(&::acosf), reinterpret_cast<void*>(&mc_acosf));
    EXPECT_EQ(reinterpret_cast<void*>(&::asinf), reinterpret_cast<void*>(&mc_asinf));
    EXPECT_EQ(reinterpret_cast<void*>(&::atanf), reinterpret_cast<void*>(&mc_atanf));
    EXPECT_EQ(reinterpret_cast<void*>(&::atan2f), reinterpret_cast<void*>(&mc_atan2f));
    EXPECT_EQ(reinterpret_cast<void*>(&::tanf), reinterpret_cast<void*>(&mc_tanf));
    EXPECT_EQ(reinterpret_cast<void*>(&::tanhf), reinterpret_cast<void*>(&mc_tanhf));
    // Volatile stops the compiler from working out std::atan2 at compile time, which would bypass
    // the linked function.
    volatile float y = 0.3f, x = -0.7f;
    EXPECT_TRUE(SameBits(std::atan2(static_cast<float>(y), static_cast<float>(x)), mc_atan2f(y, x)));
}

// A digest of many results, the same on every processor; printed when it differs.
TEST(FloatMathTest, DigestIsTheSameOnEveryProcessor) {
    uint64_t h = 1469598103934665603ull;
    // Each step depends on the previous hash, so order counts as well as values, and the product
    // wraps modulo 2^64. A single changed result bit, even one within the one-ulp tolerance,
    // alters the digest.
    auto mix = [&h](float f) { h = (h ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull; };
    for (const UnaryCase& c : kUnary) {
        for (float x : Inputs(c.lo, c.hi, 5000))
            mix(c.ours(x));
    }
    for (float y : Inputs(-100.0f, 100.0f, 70)) {
        for (float x : Inputs(-100.0f, 100.0f, 70))
            mix(mc_atan2f(y, x));
    }
    // Reordering kUnary or changing the counts, ranges or generator also changes this value, even
    // if the functions stay the same.
    EXPECT_EQ(h, 0xbaf7a6a7f33945c9ull) << "digest 0x" << std::hex << h;
}

} // namespace
