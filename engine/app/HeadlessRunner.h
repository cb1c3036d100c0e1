// Steps the main loop with a fixed frame time and a seeded random source, with no
// window, so a race or a menu path is identical on every run (tests, tools, --headless).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/app/MainLoop.h"

namespace engine {

class World;

class HeadlessRunner {
public:
    // Seeds engine::Random with `seed`. frameTime in seconds (> 0).
    explicit HeadlessRunner(World& world, double frameTime = 1.0 / 60.0, std::uint64_t seed = 1);

    MainLoop& loop() { return m_loop; }
    World& world() const { return m_loop.world(); }
    double frameTime() const { return m_frameTime; }
    std::uint64_t framesRun() const { return m_frames; }

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until `predicate` is true (checked before the first frame and after each)
    // or `maxFrames` have run; returns whether the predicate came true.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
    // Runs enough frames to cover `seconds` of real (unscaled) time, rounded up.
    void RunSeconds(double seconds);

private:
    MainLoop m_loop;
    double m_frameTime;
    std::uint64_t m_frames = 0;
};

} // namespace engine
