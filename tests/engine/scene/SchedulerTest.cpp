/*
 * Tests delayed calls and coroutines against a clock that advances by a fixed amount per frame.
 * Work is started on a component, frames are run, and each note carries the frame number in which
 * it was written, so the trace proves the timing. Game time stops when the time scale is zero,
 * while unscaled time and frame waits go on. Timed calls outlast a deactivated object and routines
 * do not; destroying the object ends both.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/scene/Probe.h"

using namespace testing_scene;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;

namespace {

// Frames of 0.125 s: exact in binary, so due times land on known frames.
struct ClockFixture : ::testing::Test {
    // Declared before the world, so it is destroyed after it; pending calls and routines refer to
    // it.
    Trace trace;
    engine::World world;
    engine::HeadlessRunner runner{world, 0.125};
    void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

class Host : public engine::ComponentT<Host> {};

TEST_F(ClockFixture, TimedCallsOnGameAndUnscaledTime) {
    Host& host = world.CreateObject("host").AddComponent<Host>();
    // Game time reaches 0.25 in frame 2, stands still for frames 3 to 6 and arrives at 0.5 in
    // frame 8. The unscaled call below is due after four frames of 0.125, so it runs in frame 4,
    // during the pause.
    host.Invoke([&] { Note("game 0.5"); }, 0.5f);
    host.InvokeRealtime([&] { Note("real 0.5"); }, 0.5f);
    // A delay of zero does not run the call on the spot; it comes in the next frame.
    host.Invoke([&] { Note("game 0"); }, 0.0f);
    const engine::InvokeId cancelled = host.Invoke([&] { Note("cancelled"); }, 0.25f);
    host.CancelInvoke(cancelled);
    int repeats = 0;
    // Due at 0.25 and again at 0.5 of game time, so the count is 1 throughout the pause and 2 at
    // the end.
    host.InvokeRepeating([&] { ++repeats; }, 0.25f, 0.25f);
    runner.RunFrames(2); // t = 0.25
    Time::SetTimeScale(0.0f);
    runner.RunFrames(4); // paused: t stays 0.25, unscaled reaches 0.75
    EXPECT_EQ(repeats, 1);
    Time::SetTimeScale(1.0f);
    runner.RunFrames(2); // t = 0.5
    EXPECT_EQ(trace, (Trace{"game 0@1", "real 0.5@4", "game 0.5@8"}));
    EXPECT_EQ(repeats, 2);
    EXPECT_TRUE(host.IsInvoking());
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    // With an interval of zero the call would be due again at the same instant, so it is refused.
    EXPECT_THROW(host.InvokeRepeating([] {}, 0.0f, 0.0f), std::invalid_argument);
}

TEST_F(ClockFixture, TimedCallsWaitWhileTheObjectIsInactiveAndEndWithIt) {
    GameObject& go = world.CreateObject("host");
    Host& host = go.AddComponent<Host>();
    host.Invoke([&] { Note("due 0.25"); }, 0.25f);
    go.SetActive(false);
    runner.RunFrames(4);
    EXPECT_TRUE(trace.empty());
    go.SetActive(true);
    // The call was due in frame 2 while the object was inactive. It is held back, not lost, and
    // runs in the first active frame, number 5.
    runner.RunFrame();
    EXPECT_EQ(trace, (Trace{"due 0.25@5"}));

    host.Invoke([&] { Note("never"); }, 0.125f);
    world.Destroy(&go);
    runner.RunFrames(3);
    EXPECT_EQ(trace.size(), 1u);
}

class Walker : public engine::ComponentT<Walker> {
public:
    Trace* trace = nullptr;
    bool ready = false;
    void Note(const std::string& what) { trace->push_back(what + "@" + std::to_string(Time::frameCount())); }
    Routine Inner() {
        Note("inner start");
        co_await NextFrame{};
        Note("inner end");
    }
    Routine Walk() {
        Note("begin");
        co_await NextFrame{};
        Note("next frame");
        co_await WaitForSeconds{0.25f};
        Note("game 0.25");
        co_await WaitForSecondsRealtime{0.25f};
        Note("real 0.25");
        // The condition reads a member through the component, so the wait must not outlive the
        // component.
        co_await WaitUntil{[this] { return ready; }};
        Note("ready");
        co_await Inner();
        Note("after inner");
    }
    Routine Failing() {
        // Suspends first, so the exception comes in a later frame and not inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("lost the track");
    }
    Routine CatchesChild() {
        try {
            // An exception in an awaited routine surfaces here, at the co_await, so the caller can
            // handle it.
            co_await Failing();
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
    }
    Routine StopsItself() {
        Note("stopping");
        // Stops the very routine that is running. It still goes on to its next wait but is never
        // resumed, so the last note must not appear.
        StopAllCoroutines();
        co_await NextFrame{};
        Note("still running");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            // The wait is what hands control back; without it the loop would never let the frame
            // end.
            co_await NextFrame{};
        }
    }
};

TEST_F(ClockFixture, RoutineWaitsInOrder) {
    Walker& w = world.CreateObject("w").AddComponent<Walker>();
    w.trace = &trace;
    w.StartCoroutine(w.Walk());
    // From frame 1, two frames of game time lead to frame 3 and two of real time to frame 5. The
    // condition turns true only after frame 8, so it is seen in frame 9.
    runner.RunFrames(8);
    w.ready = true;
    runner.RunFrames(3);
    // begin runs inside StartCoroutine (frame 0); every wait lasts at least one frame.
    EXPECT_EQ(trace, (Trace{"begin@0", "next frame@1", "game 0.25@3", "real 0.25@5", "ready@9",
                            "inner start@9", "inner end@10", "after inner@10"}));
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(ClockFixture, PauseFreezesGameTimeWaitsOnly) {
    struct Case {
        const char* name;
        // The walker is passed as a parameter because a coroutine keeps its parameters, while
        // lambda captures stay in the lambda object.
        std::function<Routine(Walker&)> make;
        bool runsWhilePaused;
    };
    const Case cases[] = {
        {"game time",
         [](Walker& w) -> Routine {
             co_await WaitForSeconds{0.25f};
             w.Note("done");
         },
         false},
        {"unscaled",
         [](Walker& w) -> Routine {
             co_await WaitForSecondsRealtime{0.25f};
             w.Note("done");
         },
         true},
        {"next frame",
         [](Walker& w) -> Routine {
             co_await NextFrame{};
             w.Note("done");
         },
         true},
    };
    for (const Case& c : cases) {
        trace.clear();
        Walker& w = world.CreateObject(c.name).AddComponent<Walker>();
        w.trace = &trace;
        Time::SetTimeScale(0.0f);
        w.StartCoroutine(c.make(w));
        runner.RunFrames(4);
        EXPECT_EQ(trace.size(), c.runsWhilePaused ? 1u : 0u) << c.name;
        Time::SetTimeScale(1.0f);
        // Four frames are half a second, enough for the paused wait of 0.25 to finish. Routines
        // that were already done must not note anything again.
        runner.RunFrames(4);
        EXPECT_EQ(trace.size(), 1u) << c.name;
    }
}

TEST_F(ClockFixture, RoutinesEndWithDeactivationAndDestructionButNotDisable) {
    GameObject& go = world.CreateObject("w");
    Walker& w = go.AddComponent<Walker>();
    w.trace = &trace;
    w.StartCoroutine(w.Forever());
    runner.RunFrame();
    // Disabling only the component does not stop its routine, hence the tick in frame 2.
    w.SetEnabled(false);
    runner.RunFrame();
    EXPECT_EQ(trace, (Trace{"tick@0", "tick@1", "tick@2"}));
    go.SetActive(false);
    runner.RunFrames(2);
    EXPECT_EQ(trace.size(), 3u);
    {
        engine::ScopedLogCapture log;
        EXPECT_EQ(w.StartCoroutine(w.Forever()), 0u);
        EXPECT_TRUE(log.Contains("is not active"));
    }
    go.SetActive(true);
    w.SetEnabled(true);
    w.StartCoroutine(w.Forever());
    // Only the newly started routine counts; reactivation does not revive the one that
    // deactivation ended.
    EXPECT_EQ(world.scheduler().routineCount(), 1u);
    world.Destroy(&go);
    runner.RunFrames(2);
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(ClockFixture, RoutineFailuresAreLoggedAndCanBeCaughtByTheCaller) {
    Walker& w = world.CreateObject("w").AddComponent<Walker>();
    w.trace = &trace;
    engine::ScopedLogCapture log;
    w.StartCoroutine(w.Failing());
    w.StartCoroutine(w.CatchesChild());
    Walker& quitter = world.CreateObject("quitter").AddComponent<Walker>();
    quitter.trace = &trace;
    EXPECT_EQ(quitter.StartCoroutine(quitter.StopsItself()), 0u);
    runner.RunFrames(3);
    // Two routines throw this same text, but the one whose caller catches it is not logged.
    EXPECT_EQ(log.Count("lost the track"), 1u);
    EXPECT_TRUE(log.Contains("A routine of"));
    EXPECT_EQ(trace, (Trace{"stopping@0", "caught lost the track@1"}));
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

} // namespace
