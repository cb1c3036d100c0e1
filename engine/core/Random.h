// The process-wide random source. Headless runs seed it so that a race or a
// menu path is the same on every run; the numbers depend only on the seed,
// not on the platform or compiler.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Seeds from the operating system's entropy (interactive runs).
    static void SeedRandomly();

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included; the order of the bounds does not matter.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float Value();

    // The next raw 64-bit output of the generator (std::mt19937_64).
    static std::uint64_t Next();
};

} // namespace engine
