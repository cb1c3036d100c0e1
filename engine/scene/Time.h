// Static access to the clock of the current World (World::Current()), for components:
// `engine::Time::deltaTime()`. Inside FixedUpdate, time() and deltaTime() give the fixed
// step's values. Seconds throughout. Needs a current World (asserts).
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static double time();
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static double fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
};

} // namespace engine
