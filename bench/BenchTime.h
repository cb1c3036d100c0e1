// Minimum measuring times for benchmarks that ask for a long one. Under CTest every
// benchmark runs once briefly (MC_BENCH_QUICK set), so that the code keeps building and
// running; the figures of such a run mean nothing.
#pragma once

#include <cstdlib>

inline double BenchMinTime(double seconds) {
    return std::getenv("MC_BENCH_QUICK") != nullptr ? 0.01 : seconds;
}
