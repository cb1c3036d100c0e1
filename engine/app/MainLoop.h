// One frame of the game, on the main thread, in this order:
//   1. clock: frame count, unscaled time += real delta, game time += capped, scaled delta
//   2. scene loads: one unit of work of the running asynchronous load (SceneManager)
//   3. input hook
//   4. fixed steps owed by game time (0.02 s each, none while the time scale is 0); each:
//      Start of new components, FixedUpdate, physicsStep(dt) hook, physicsEvents hook
//   5. Start of new components, then Update
//   6. timed calls and routines (Scheduler)
//   7. LateUpdate
//   8. ui hook (unscaled delta seconds)
//   9. render hook
//  10. end of frame: deferred destruction
// Hooks are optional; the layers above install them (physics, UI, renderer, platform).
#pragma once

#include <functional>

namespace engine {

class World;

class MainLoop {
public:
    struct Hooks {
        std::function<void()> input;
        std::function<void(float dtSeconds)> physicsStep;
        std::function<void()> physicsEvents;
        std::function<void(float unscaledDtSeconds)> ui;
        std::function<void()> render;
    };

    explicit MainLoop(World& world) : m_world(world) {}

    World& world() const { return m_world; }
    Hooks& hooks() { return m_hooks; }
    // Runs one frame that took `realDeltaSeconds` (>= 0) of real time.
    void RunFrame(double realDeltaSeconds);
    // Fixed steps run by the last frame.
    int lastFixedSteps() const { return m_lastFixedSteps; }

private:
    World& m_world;
    Hooks m_hooks;
    int m_lastFixedSteps = 0;
};

} // namespace engine
