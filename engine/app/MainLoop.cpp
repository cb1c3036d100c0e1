/*
 * Runs one frame by calling the clock, the world and the installed hooks in a fixed order.
 */
#include "engine/app/MainLoop.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

void MainLoop::RunFrame(double realDeltaSeconds) {
    Clock& clock = m_world.clock();
    clock.BeginFrame(realDeltaSeconds);

    // Scene loads first, so a scene activated now gets its Start before this frame's steps.
    m_world.scenes().ProcessLoads();

    if (m_hooks.input)
        m_hooks.input();

    // The count is taken once, so the loop length is settled before any step runs.
    m_lastFixedSteps = clock.TakeFixedSteps();
    for (int i = 0; i < m_lastFixedSteps; ++i) {
        clock.BeginFixedStep();
        m_world.RunPendingStarts();
        m_world.FixedUpdateAll();
        if (m_hooks.physicsStep)
            m_hooks.physicsStep(clock.fixedDeltaTime());
        if (m_hooks.physicsEvents)
            m_hooks.physicsEvents();
        clock.EndFixedStep();
    }

    // Covers components added during the fixed steps, and frames in which no fixed step ran.
    m_world.RunPendingStarts();
    m_world.UpdateAll();
    m_world.RunScheduled();
    m_world.LateUpdateAll();

    if (m_hooks.ui)
        m_hooks.ui(clock.unscaledDeltaTime());
    if (m_hooks.render)
        m_hooks.render();

    m_world.EndFrame();
}

} // namespace engine
