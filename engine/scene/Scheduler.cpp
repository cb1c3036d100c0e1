/*
 * Runs delayed calls and coroutine routines for components. Run makes one pass: it fires the due
 * calls, then pushes each routine on through Advance, which asks Ready whether the current wait is
 * over, resumes the coroutine and has Arm set up the next wait. User code called from here may add
 * or cancel work, so cancelling only sets a mark; Sweep erases marked entries and destroys their
 * frames once m_busy is back to zero.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"

namespace engine {

using Kind = Routine::Wait::Kind;

namespace {

void LogFailure(const Component& owner, const char* what, const std::exception_ptr& error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Log::Error(std::string(what) + " of " + ComponentTypeName(owner) + " on '" + owner.gameObject().name() +
               "' failed: " + message);
}

} // namespace

Scheduler::~Scheduler() {
    for (auto& e : m_routines)
        if (e->handle)
            e->handle.destroy();
}

std::uint64_t Scheduler::AddInvoke(Component& owner, std::function<void()> fn, double delay, double repeat,
                                   bool realtime) {
    const double now = realtime ? m_clock.unscaledTime() : m_clock.frameTime();
    const std::uint64_t id = m_nextId++;
    // A negative delay counts as zero and a negative repeat as a single call. With now 10.0, delay
    // 2.0 and repeat 0.5 the call is due at 12.0, then at 12.5.
    m_calls.push_back(TimedCall{id, &owner, std::move(fn), now + std::max(0.0, delay), std::max(0.0, repeat),
                                realtime, false});
    return id;
}

void Scheduler::CancelInvoke(const Component& owner, std::uint64_t id) {
    for (auto& c : m_calls)
        if (c.owner == &owner && c.id == id)
            c.cancelled = true;
    Sweep();
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& c : m_calls)
        if (c.owner == &owner)
            c.cancelled = true;
    Sweep();
}

bool Scheduler::HasInvokes(const Component& owner) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const TimedCall& c) { return c.owner == &owner && !c.cancelled; });
}

std::uint64_t Scheduler::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return 0;
    // Held by unique_ptr so that e stays valid when the routine starts others and m_routines
    // grows.
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{m_nextId++, &owner, h, false});
    RoutineEntry* e = entry.get();
    m_routines.push_back(std::move(entry));
    // Holds off Sweep during the first part: a routine that stops itself must not have its running
    // frame destroyed.
    ++m_busy;
    const bool finished = Advance(h);
    --m_busy;
    if (finished)
        Finish(*e);
    // Read before Sweep, which frees a stopped entry. A routine that stopped itself also gives 0.
    const std::uint64_t id = e->stopped ? 0 : e->id;
    Sweep();
    return id;
}

void Scheduler::StopRoutine(const Component& owner, std::uint64_t id) {
    for (auto& e : m_routines)
        if (e->owner == &owner && e->id == id)
            e->stopped = true;
    Sweep();
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& e : m_routines)
        if (e->owner == &owner)
            e->stopped = true;
    Sweep();
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& e) { return !e->stopped; }));
}

void Scheduler::Forget(const Component& owner) {
    CancelInvokes(owner);
    StopRoutines(owner);
}

void Scheduler::Arm(Routine::Wait& w) {
    w.frame = m_clock.frameCount();
    // With frameTime 10.0 and seconds 0.5 the target is 10.5: a frame at 10.4 keeps waiting, one
    // at 10.6 resumes.
    if (w.kind == Kind::GameTime)
        w.target = m_clock.frameTime() + w.seconds;
    else if (w.kind == Kind::RealTime)
        w.target = m_clock.unscaledTime() + w.seconds;
    w.armed = true;
}

bool Scheduler::Ready(Routine::promise_type& p) {
    Routine::Wait& w = p.wait;
    // A parent waits by advancing its child; once the child is done the parent resumes in the same
    // pass.
    if (w.kind == Kind::Child)
        return Advance(p.child);
    if (w.kind == Kind::None)
        return true;
    // Even a zero-second wait lasts into a later frame than the one it was armed in.
    if (m_clock.frameCount() <= w.frame)
        return false;
    switch (w.kind) {
    case Kind::Frame:
        return true;
    case Kind::GameTime:
        return m_clock.frameTime() >= w.target;
    case Kind::RealTime:
        return m_clock.unscaledTime() >= w.target;
    case Kind::Until:
        return !w.predicate || w.predicate();
    default:
        return true;
    }
}

bool Scheduler::Advance(Routine::Handle h) {
    for (;;) {
        auto& p = h.promise();
        if (p.started && !Ready(p))
            return false;
        p.started = true;
        h.resume();
        if (h.done())
            return true;
        Arm(p.wait);
        // A sub-routine starts at once; a plain wait lasts until a later frame.
        if (p.wait.kind != Kind::Child && p.wait.kind != Kind::None)
            return false;
    }
}

void Scheduler::Finish(RoutineEntry& e) {
    if (e.handle.promise().error)
        LogFailure(*e.owner, "A routine", e.handle.promise().error);
    e.stopped = true;
}

void Scheduler::Run() {
    ++m_busy;
    // Timed calls: due ones, by due time then by scheduling order (ids grow).
    std::vector<std::size_t> due;
    const std::size_t callCount = m_calls.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        const TimedCall& c = m_calls[i];
        const double now = c.realtime ? m_clock.unscaledTime() : m_clock.frameTime();
        // A due call on an inactive object is passed over but kept, so it can still fire once the
        // object is active again.
        if (!c.cancelled && now >= c.due && c.owner->gameObject().activeInHierarchy() &&
            !c.owner->destroyPending())
            due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(),
                     [&](std::size_t a, std::size_t b) { return m_calls[a].due < m_calls[b].due; });
    std::vector<std::uint64_t> dueIds;
    for (std::size_t i : due)
        dueIds.push_back(m_calls[i].id);
    for (std::uint64_t id : dueIds) {
        auto it =
            std::find_if(m_calls.begin(), m_calls.end(), [&](const TimedCall& c) { return c.id == id; });
        // Checked again because an earlier call of this pass may have cancelled this one or
        // deactivated its object.
        if (it == m_calls.end() || it->cancelled || !it->owner->gameObject().activeInHierarchy())
            continue;
        std::function<void()> fn = it->fn; // the call may schedule more and move the vector
        Component* owner = it->owner;
        // Updated before fn runs, so a call that cancels itself stays cancelled, and because the
        // iterator may dangle afterwards. The next due time counts from the old one: due 1.0,
        // repeat 0.5 and now 2.2 give 1.5, so missed calls are caught up one per pass.
        if (it->repeat > 0.0)
            it->due += it->repeat;
        else
            it->cancelled = true;
        try {
            fn();
        } catch (...) {
            LogFailure(*owner, "A timed call", std::current_exception());
        }
    }
    // Routines, in start order; those started during this pass wait for the next.
    const std::size_t routineCount = m_routines.size();
    // A routine started by a timed call above falls inside this count, but its wait was armed in
    // this frame, so Ready holds it back.
    for (std::size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.stopped)
            continue;
        bool finished = false;
        try {
            finished = Advance(e.handle);
        } catch (...) { // only from a WaitUntil predicate
            // The predicate may belong to a nested child; its exception still ends the whole
            // routine, so it is stored on the outermost promise, where Finish looks.
            e.handle.promise().error = std::current_exception();
            finished = true;
        }
        if (finished)
            Finish(e);
    }
    --m_busy;
    Sweep();
}

void Scheduler::Sweep() {
    if (m_busy > 0)
        return;
    std::erase_if(m_calls, [](const TimedCall& c) { return c.cancelled; });
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineEntry>& e) {
        if (e->stopped && e->handle)
            e->handle.destroy();
        return e->stopped;
    });
}

} // namespace engine
