// Timed calls and routines of the components of one World. The main loop runs them once
// per frame, after Update (Run). Order within a frame: due timed calls first (by due
// time, then by scheduling order), then routines (by start order). Work added during a
// pass waits for the next pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Clock;
class Component;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : m_clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    std::uint64_t AddInvoke(Component& owner, std::function<void()> fn, double delay, double repeat,
                            bool realtime);
    void CancelInvoke(const Component& owner, std::uint64_t id);
    void CancelInvokes(const Component& owner);
    bool HasInvokes(const Component& owner) const;

    // Runs the routine's first part now; returns 0 when it finished at once.
    std::uint64_t StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, std::uint64_t id);
    void StopRoutines(const Component& owner);
    std::size_t routineCount() const;

    // Everything of `owner` ends (the component is going away).
    void Forget(const Component& owner);

    void Run();

private:
    struct TimedCall {
        std::uint64_t id;
        Component* owner;
        std::function<void()> fn;
        double due;
        double repeat; // 0: once
        bool realtime;
        bool cancelled;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopped;
    };

    bool Advance(Routine::Handle h); // true when the routine has finished
    bool Ready(Routine::promise_type& p);
    void Arm(Routine::Wait& w);
    void Finish(RoutineEntry& e);
    void Sweep();

    const Clock& m_clock;
    std::vector<TimedCall> m_calls;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextId = 1;
    int m_busy = 0; // > 0 while user code runs from inside the scheduler: no erasing then
};

} // namespace engine
