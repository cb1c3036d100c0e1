/*
 * Runs engine::MainLoop, directly or through HeadlessRunner, with chosen frame times instead of a
 * real clock, and checks what each frame did. Components and loop hooks append to one shared
 * trace, so the order of calls across both can be compared as a list. Other tests count fixed
 * steps, compare scaled with unscaled time under pause and hitches, and compare whole runs made
 * from equal and different seeds.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

using Trace = std::vector<std::string>;
using engine::Time;

// Writes each of its frame calls, and a timed call and a routine step, into a trace.
class Phases : public engine::ComponentT<Phases> {
public:
    explicit Phases(Trace& trace) : m_trace(trace) {}
    void Start() override {
        m_trace.push_back("Start");
        // The routine suspends before its first push, so "routine" first shows in the frame after
        // Start.
        StartCoroutine(Tick());
    }
    void FixedUpdate() override { m_trace.push_back("FixedUpdate"); }
    void Update() override {
        m_trace.push_back("Update");
        // With a delay of zero the call still runs in the same frame, after Update and before
        // LateUpdate.
        Invoke([this] { m_trace.push_back("timed call"); }, 0.0f);
    }
    void LateUpdate() override {
        m_trace.push_back("LateUpdate");
        // Destroys the object in the third frame, yet OnDestroy is expected only after render, so
        // destruction waits for the end of the frame.
        if (Time::frameCount() == 3)
            world().Destroy(&gameObject());
    }
    void OnDestroy() override { m_trace.push_back("OnDestroy"); }

private:
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame{};
            m_trace.push_back("routine");
        }
    }
    // Must outlive the component, because OnDestroy still writes to it; the test declares its
    // trace before the world for that reason.
    Trace& m_trace;
};

TEST(MainLoop, OneFrameRunsItsStepsInOrder) {
    Trace trace;
    engine::World world;
    engine::MainLoop loop(world);
    // Has to be a reference: hooks set on a copy would never reach the loop.
    auto& hooks = loop.hooks();
    hooks.input = [&] { trace.push_back("input"); };
    hooks.physicsStep = [&](float dt) { trace.push_back("physicsStep " + std::to_string(dt)); };
    hooks.physicsEvents = [&] { trace.push_back("physicsEvents"); };
    hooks.ui = [&](float dt) { trace.push_back("ui " + std::to_string(dt)); };
    hooks.render = [&] { trace.push_back("render"); };
    world.scenes().RegisterScene("Level", [&](engine::SceneLoadContext& ctx) {
        trace.push_back("scene build");
        ctx.CreateObject("p").AddComponent<Phases>(trace);
    });
    world.scenes().LoadSceneAsync("Level");
    loop.RunFrame(0.02); // builds
    loop.RunFrame(0.02); // activates before input; Start comes before the fixed step
    // The first frame builds the scene but calls nothing on the new component, while the hooks and
    // one physics step already run. std::to_string prints six decimals, hence "0.020000".
    EXPECT_EQ(trace, (Trace{"scene build", "input", "physicsStep 0.020000", "physicsEvents", "ui 0.020000",
                            "render", "input", "Start", "FixedUpdate", "physicsStep 0.020000",
                            "physicsEvents", "Update", "timed call", "LateUpdate", "ui 0.020000", "render"}));
    trace.clear();
    loop.RunFrame(0.02); // a full frame, ending with the destruction asked for in LateUpdate
    EXPECT_EQ(trace, (Trace{"input", "FixedUpdate", "physicsStep 0.020000", "physicsEvents", "Update",
                            "timed call", "routine", "LateUpdate", "ui 0.020000", "render", "OnDestroy"}));
}

struct StepCase {
    // Also becomes part of the gtest test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    double frameTime;
    float timeScale;
    // Its length also sets how many frames the test runs.
    std::vector<int> expectedSteps; // fixed steps of the first frames
};
// Names the case in test listings (gtest would otherwise print its bytes).
inline void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// Counts the steps twice, through lastFixedSteps and through the physics hook, so that the
// reported number cannot drift from the steps really run.
TEST_P(FixedSteps, FollowScaledTime) {
    const StepCase& c = GetParam();
    engine::World world;
    engine::MainLoop loop(world);
    int hookSteps = 0;
    float hookDt = 0.0f;
    loop.hooks().physicsStep = [&](float dt) {
        ++hookSteps;
        hookDt = dt;
    };
    world.clock().SetTimeScale(c.timeScale);
    std::vector<int> steps;
    for (std::size_t i = 0; i < c.expectedSteps.size(); ++i) {
        loop.RunFrame(c.frameTime);
        steps.push_back(loop.lastFixedSteps());
    }
    EXPECT_EQ(steps, c.expectedSteps);
    int total = 0;
    for (int s : steps)
        total += s;
    EXPECT_EQ(hookSteps, total);
    // The paused case runs no step and leaves hookDt at 0. In the others the step stays 0.02 s
    // whatever the time scale, which changes only how often it runs.
    if (total > 0) {
        EXPECT_FLOAT_EQ(hookDt, 0.02f);
    }
    // Fixed time never runs ahead of game time nor falls a whole step behind.
    EXPECT_LE(world.clock().fixedTime(), world.clock().frameTime() + 1e-6);
    EXPECT_GT(world.clock().fixedTime() + 0.02, world.clock().frameTime());
}

// Each count is the whole number of 0.02 s steps in the game time so far, less those already run.
// At 0.05 s a frame, game time reaches 0.05, 0.10, 0.15 and 0.20, which hold 2, 5, 7 and 10 steps:
// 2, 3, 2, 3. At half speed a 0.02 s frame adds 0.01 s, so every second frame has a step.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedSteps,
    ::testing::Values(StepCase{"Sixtieth", 1.0 / 60, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
                      StepCase{"Fiftieth", 0.02, 1.0f, {1, 1, 1, 1}},
                      StepCase{"Twentieth", 0.05, 1.0f, {2, 3, 2, 3}},
                      // A 1 s hitch counts as 1/3 s of game time: 16 or 17 steps, never 50.
                      StepCase{"Hitch", 1.0, 1.0f, {16, 17, 17}},
                      StepCase{"HalfSpeed", 0.02, 0.5f, {0, 1, 0, 1}},
                      StepCase{"Paused", 0.02, 0.0f, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoop, PauseStopsGameTimeButNotTheInterface) {
    engine::World world;
    engine::HeadlessRunner runner(world, 0.1);
    float uiDt = 0.0f;
    runner.loop().hooks().ui = [&](float dt) { uiDt = dt; };
    runner.RunFrames(3);
    Time::SetTimeScale(0.0f);
    // Game time stays at the 0.3 s of the first three frames, while unscaled time goes on to 8 ×
    // 0.1 = 0.8 s and the ui hook still gets the full 0.1 s.
    runner.RunFrames(5);
    EXPECT_NEAR(Time::time(), 0.3, 1e-9);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.8, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.8, 1e-9);
    EXPECT_FLOAT_EQ(uiDt, 0.1f);
    EXPECT_EQ(Time::frameCount(), 8u);
    // A hitch is capped for game time only.
    Time::SetTimeScale(1.0f);
    // Goes past the runner to the loop itself, since the runner's frames have the fixed length of
    // 0.1 s.
    runner.loop().RunFrame(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST(MainLoop, FixedUpdateSeesTheFixedStep) {
    struct Physics : engine::ComponentT<Physics> {
        std::vector<float> dts;
        std::vector<double> times;
        void FixedUpdate() override {
            // Inside a fixed step, Time reports the step's own length and time. A 0.05 s frame
            // holds two steps, which see 0.02 and 0.04 s, and deltaTime is back to 0.05 after the
            // frame.
            dts.push_back(Time::deltaTime());
            times.push_back(Time::time());
        }
    };
    engine::World world;
    engine::HeadlessRunner runner(world, 0.05);
    Physics& p = world.CreateObject("p").AddComponent<Physics>();
    runner.RunFrame();
    ASSERT_EQ(p.dts.size(), 2u);
    EXPECT_FLOAT_EQ(p.dts[0], 0.02f);
    EXPECT_NEAR(p.times[0], 0.02, 1e-6);
    EXPECT_NEAR(p.times[1], 0.04, 1e-6);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f); // outside the step again
}

// A small "race": components draw random numbers every frame and physics step.
Trace RecordRun(std::uint64_t seed) {
    struct Racer : engine::ComponentT<Racer> {
        // Set by whoever adds the component, before its first frame call, which uses it unchecked.
        Trace* trace = nullptr;
        void Update() override { trace->push_back("u" + std::to_string(engine::Random::Range(0, 1000))); }
        void FixedUpdate() override {
            trace->push_back("f" + std::to_string(engine::Random::Range(0.0f, 1.0f)));
            // Value() stands on the left so that a number is drawn even once 20 objects exist.
            // Spawned racers draw numbers too, so one different draw changes the rest of the run.
            if (engine::Random::Value() < 0.05f && world().objectCount() < 20)
                world().CreateObject("spawn").AddComponent<Racer>().trace = trace;
        }
    };
    Trace trace;
    engine::World world;
    engine::HeadlessRunner runner(world, 1.0 / 60, seed);
    world.CreateObject("racer").AddComponent<Racer>().trace = &trace;
    runner.RunSeconds(3.0);
    // Also shows a spawn so late that the new racer has written nothing yet.
    trace.push_back("objects " + std::to_string(world.objectCount()));
    return trace;
}

TEST(HeadlessRunner, SameSeedGivesTheSameRun) {
    const Trace first = RecordRun(7);
    // Each run has its own world and runner, so equality also shows that nothing from the first
    // run leaks into the second.
    EXPECT_EQ(RecordRun(7), first);
    EXPECT_NE(RecordRun(8), first);
    // One racer alone writes about 180 frame entries and 150 step entries in 3 s; the bound guards
    // against comparing nearly empty traces.
    EXPECT_GT(first.size(), 300u);
}

TEST(HeadlessRunner, RunUntilAndRunSeconds) {
    engine::World world;
    engine::HeadlessRunner runner(world);
    EXPECT_TRUE(runner.RunUntil([] { return true; }, 0)); // already true: no frame
    EXPECT_EQ(runner.framesRun(), 0u);
    EXPECT_TRUE(runner.RunUntil([] { return Time::frameCount() >= 30; }, 100));
    EXPECT_EQ(runner.framesRun(), 30u);
    // When the frame limit is reached first the result is false, but the 10 frames have run and
    // count.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 10));
    EXPECT_EQ(runner.framesRun(), 40u);
    // One second adds 60 frames, as the default frame time is 1/60 s.
    runner.RunSeconds(1.0);
    EXPECT_EQ(runner.framesRun(), 100u);
    EXPECT_THROW(engine::HeadlessRunner(world, 0.0), std::invalid_argument);
}

} // namespace
