/*
 * Drives MainLoop with one constant frame time, counting frames; the other run methods all go
 * through RunFrame.
 */
#include "engine/app/HeadlessRunner.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"

namespace engine {

HeadlessRunner::HeadlessRunner(World& world, double frameTime, std::uint64_t seed)
    : m_loop(world), m_frameTime(frameTime) {
    // Written as a negation so that NaN is refused too.
    if (!(frameTime > 0.0))
        throw std::invalid_argument("HeadlessRunner: the frame time must be above 0 seconds");
    Random::Seed(seed);
}

void HeadlessRunner::RunFrame() {
    m_loop.RunFrame(m_frameTime);
    ++m_frames;
}

void HeadlessRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate())
        return true;
    for (int i = 0; i < maxFrames; ++i) {
        RunFrame();
        if (predicate())
            return true;
    }
    return false;
}

// At 0.02 s a frame, 0.03 s is 1.5 frames and runs 2; zero or negative seconds run none.
void HeadlessRunner::RunSeconds(double seconds) {
    // The small allowance keeps 1.0 s at 60 frames rather than 61 from rounding.
    const double frames = std::ceil(seconds / m_frameTime - 1e-9);
    RunFrames(frames > 0.0 ? static_cast<int>(frames) : 0);
}

} // namespace engine
