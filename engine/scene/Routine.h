// Resumable per-frame routines written as C++20 coroutines:
//
//   engine::Routine Blink() {
//       for (;;) {
//           co_await engine::WaitForSeconds{0.5f};     // game (scaled) time
//           co_await engine::NextFrame{};
//           co_await engine::WaitUntil{[this] { return m_ready; }};
//           co_await OtherRoutine();                   // runs the sub-routine to its end
//       }
//   }
//   StartCoroutine(Blink());
//
// A routine runs its first part at once inside StartCoroutine, up to its first co_await;
// every wait then lasts at least until the next frame's routine phase (after Update).
// Only the awaitables below can be awaited. An exception thrown inside a routine ends
// that routine (and, through `co_await`, its caller) and is written to the engine log.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Resumes when game time has advanced by `seconds` (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
// Resumes when unscaled time has advanced by `seconds` (runs during pause).
struct WaitForSecondsRealtime {
    float seconds;
};
// Resumes in the next frame.
struct NextFrame {};
// Resumes in the first routine phase (from the next frame on) where `predicate` is true.
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a suspended routine waits for; read and armed by the Scheduler.
    struct Wait {
        enum class Kind { None, Frame, GameTime, RealTime, Until, Child } kind = Kind::None;
        double seconds = 0.0;    // requested duration (GameTime, RealTime)
        double target = 0.0;     // absolute time to resume at, set when armed
        std::uint64_t frame = 0; // frame in which the wait began, set when armed
        std::function<bool()> predicate;
        bool armed = false;
    };

    struct promise_type {
        Wait wait;
        Handle child;         // awaited sub-routine, owned here
        bool started = false; // has run its first part
        std::exception_ptr error;

        ~promise_type() {
            if (child)
                child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const;
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(Routine&& sub);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    // Gives up ownership of the coroutine frame (the Scheduler takes it).
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

} // namespace engine
