/*
 * Turns each awaited object into a Wait record in the routine's promise and tidies up when the
 * routine resumes. The coroutine does not schedule itself: it suspends with the record filled in,
 * the Scheduler arms and checks it, and await_resume clears it on the way back in. A Routine owns
 * its frame until Release hands it over.
 */
#include "engine/scene/Routine.h"

namespace engine {

using Kind = Routine::Wait::Kind;

static Routine::Wait MakeWait(Kind kind, double seconds = 0.0, std::function<bool()> predicate = {}) {
    Routine::Wait w;
    w.kind = kind;
    w.seconds = seconds;
    w.predicate = std::move(predicate);
    return w;
}

void Routine::promise_type::Awaiter::await_resume() const {
    promise->wait = Wait{};
    if (promise->child) {
        // The sub-routine has finished: pass on its failure, if any.
        std::exception_ptr error = promise->child.promise().error;
        // The error is copied out first because it lives in the child's promise, which goes with
        // the frame.
        promise->child.destroy();
        promise->child = {};
        if (error)
            std::rethrow_exception(error);
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = MakeWait(Kind::GameTime, w.seconds);
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = MakeWait(Kind::RealTime, w.seconds);
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(Kind::Frame);
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(Kind::Until, 0.0, std::move(w.predicate));
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& sub) {
    if (child)
        child.destroy();
    // Release moves the frame into this promise, so the temporary Routine no longer destroys it
    // when the co_await ends.
    child = sub.Release();
    // An empty routine object finishes at once.
    wait = child ? MakeWait(Kind::Child) : MakeWait(Kind::None);
    return {this};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

} // namespace engine
