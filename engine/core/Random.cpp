#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

// std::mt19937_64's output sequence is fixed by the standard; the standard distributions
// are not, so every mapping below is done by hand.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine;
    return engine;
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

void Random::SeedRandomly() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

std::uint64_t Random::Next() {
    return Engine()();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the few lowest outputs that would make some results more likely than others:
    // 2^64 mod span of them, so that the rest split into whole copies of the span.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t raw;
    do {
        raw = Next();
    } while (raw < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(raw % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    const double value = low + (static_cast<double>(high) - low) * Value();
    // Rounding to float may step just outside the bounds; the contract is inclusive.
    return std::clamp(static_cast<float>(value), low, high);
}

} // namespace engine
