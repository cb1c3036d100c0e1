/*
 * Runs short scripts against a fresh world and checks exactly which lifecycle calls components
 * receive, and in what order. Probes append their calls to the fixture's trace, scripts add
 * markers of their own between steps, and the parameterised test compares the whole trace with the
 * expected list, so a surplus call fails as surely as a missing one. The runner's frames are one
 * fixed step long, which gives one FixedUpdate per frame. The separate tests below the table cover
 * what needs its own component types, a half-loaded scene or a world that ends mid-test.
 */
#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/scene/Probe.h"

using namespace testing_scene;
using engine::GameObject;

namespace {

// The name becomes part of the gtest name, so it must be unique in the table and made of letters
// and digits.
struct LifecycleCase {
    const char* name;
    std::function<void(WorldFixture&)> act;
    Trace expected;
};
// Names the case in test listings (gtest would otherwise print its bytes).
inline void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds a Probe to its own object during its first Update.
class Spawner : public engine::ComponentT<Spawner> {
public:
    Spawner(Trace& trace) : m_trace(trace) {}
    void Update() override {
        // Without the flag every Update would add another Probe and the trace would grow each
        // frame.
        if (!m_done)
            gameObject().AddComponent<Probe>(m_trace, "S");
        m_done = true;
    }

private:
    // Only a reference, so the trace must outlive the component.
    Trace& m_trace;
    bool m_done = false;
};

// WorldFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LifecycleTest : public WorldFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, CallsComeInOrder) {
    GetParam().act(*this);
    EXPECT_EQ(trace, GetParam().expected);
}

// Markers start with "--" and so can't be confused with a Probe's "label.Call" entries. Probes
// added with a final false leave out the three per-frame calls, which keeps the lists to the
// one-off calls.
const LifecycleCase kCases[] = {
    {"AddedToActiveObject",
     [](WorldFixture& f) {
         // Awake and OnEnable run inside this call, before the marker. Start waits for the first
         // frame and is not repeated in the second.
         f.AddProbe(f.Make("a"), "A");
         f.trace.push_back("--frame");
         f.runner.RunFrames(2);
     },
     {"A.Awake", "A.OnEnable", "--frame", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
      "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
    {"AddedToInactiveObjectThenActivated",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         a.SetActive(false);
         f.AddProbe(a, "A");
         // This frame must add nothing: the expected list begins with the marker, so even Awake
         // waits until the object is active.
         f.runner.RunFrame();
         f.trace.push_back("--activate");
         a.SetActive(true);
         f.runner.RunFrame();
     },
     {"--activate", "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
    {"DisabledComponentAwakesButWaitsForEnable",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         // The component is disabled before its object becomes active.
         a.SetActive(false);
         // Awake depends only on the object being active, while OnEnable and Start also need the
         // component enabled. The frame before "--enable" therefore leaves just A.Awake.
         f.AddProbe(a, "A").SetEnabled(false);
         a.SetActive(true);
         f.runner.RunFrame();
         f.trace.push_back("--enable");
         a.GetComponent<Probe>()->SetEnabled(true);
         f.runner.RunFrame();
     },
     {"A.Awake", "--enable", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
    {"DeactivatedAndReactivatedStartsOnce",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         f.AddProbe(a, "A", false);
         f.runner.RunFrame();
         // Switching off and on again repeats OnDisable and OnEnable, but the frames around it
         // show no second Awake or Start.
         a.SetActive(false);
         f.runner.RunFrame();
         a.SetActive(true);
         f.runner.RunFrame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable"}},
    {"DestroyedAtEndOfFrameWithChildren",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         f.AddProbe(a, "A", false);
         f.AddProbe(f.Make("b", &a), "B", false);
         f.runner.RunFrame();
         // Destroy only marks the object: its calls come after the marker, during the next frame.
         // The child goes with its parent, and both get OnDisable before either gets OnDestroy.
         f.world.Destroy(&a);
         f.trace.push_back("--destroy asked");
         f.runner.RunFrame();
         // Puts the object count into the trace, so the one comparison covers it too.
         f.trace.push_back(f.world.objectCount() == 0 ? "--gone" : "--still there");
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "--destroy asked",
      "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy", "--gone"}},
    {"DestroyedPendingObjectGetsNoMoreFrameCalls",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         f.AddProbe(a, "A");
         f.runner.RunFrame();
         // Drops the calls of the first frame, so the expected list starts at the destruction.
         // This probe does record frame calls, so their absence from the next frame means
         // something.
         f.Take();
         f.world.Destroy(a.GetComponent<Probe>());
         f.runner.RunFrame();
     },
     {"A.OnDisable", "A.OnDestroy"}},
    {"NeverActiveObjectGetsNoCallsWhenDestroyed",
     [](WorldFixture& f) {
         GameObject& a = f.Make("a");
         a.SetActive(false);
         f.AddProbe(a, "A");
         // The probe never had Awake, so it gets no OnDestroy either and the trace stays empty.
         f.world.Destroy(&a);
         f.runner.RunFrame();
     },
     {}},
    {"ParentDeactivationReachesOnlyActiveChildren",
     [](WorldFixture& f) {
         GameObject& p = f.Make("p");
         GameObject& on = f.Make("on", &p);
         GameObject& off = f.Make("off", &p);
         // The child's own flag stays false when the parent is switched off and on, so "Off" never
         // even gets Awake. No frame runs in this case: every listed call happens inside AddProbe
         // or SetActive.
         off.SetActive(false);
         f.AddProbe(p, "P", false);
         f.AddProbe(on, "On", false);
         f.AddProbe(off, "Off", false);
         f.trace.push_back("--deactivate");
         p.SetActive(false);
         f.trace.push_back("--activate");
         p.SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "On.Awake", "On.OnEnable", "--deactivate", "P.OnDisable", "On.OnDisable",
      "--activate", "P.OnEnable", "On.OnEnable"}},
    {"ReparentingUnderInactiveParentDisables",
     [](WorldFixture& f) {
         GameObject& hidden = f.Make("hidden");
         hidden.SetActive(false);
         GameObject& a = f.Make("a");
         f.AddProbe(a, "A", false);
         // Moving under an inactive parent disables the probe at once, and moving back to the root
         // enables it again, without a second Awake.
         a.transform().SetParent(&hidden.transform());
         a.transform().SetParent(nullptr);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
    {"ComponentAddedDuringUpdateStartsNextFrame",
     [](WorldFixture& f) {
         // The new probe gets Awake and OnEnable during the spawner's Update, but not the
         // LateUpdate of that same frame. Its Start opens the next one.
         f.Make("a").AddComponent<Spawner>(f.trace);
         f.runner.RunFrame();
         f.trace.push_back("--frame");
         f.runner.RunFrame();
     },
     {"S.Awake", "S.OnEnable", "--frame", "S.Start", "S.FixedUpdate", "S.Update", "S.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ActiveCase {
    bool parent, child, scene; // scene: the objects' scene is loaded
    bool expected;
};

TEST_F(WorldFixture, ActiveInHierarchyFollowsSelfParentsAndScene) {
    // loaded=false: the objects belong to a scene that is still loading.
    const ActiveCase cases[] = {
        {true, true, true, true},    {true, false, true, false}, {false, true, true, false},
        {false, false, true, false}, {true, true, false, false},
    };
    // Filled in by the builder below, which runs inside ProcessLoads and not when it is
    // registered, hence the null check before the loop.
    engine::Scene* loading = nullptr;
    world.scenes().RegisterScene("Loading", [&](engine::SceneLoadContext& ctx) {
        loading = &ctx.scene();
        ctx.AddStep([] {});
    });
    world.scenes().LoadSceneAsync("Loading", engine::LoadSceneMode::Additive);
    world.scenes().ProcessLoads(); // builds the scene, which then waits for its step
    ASSERT_NE(loading, nullptr);
    for (const ActiveCase& c : cases) {
        // The child is made without naming a scene and takes its parent's, as the last check in
        // the loop confirms. In the final row both flags are true, so only the unfinished scene
        // can make the result false.
        GameObject& parent = c.scene ? Make("p") : world.CreateObjectIn(*loading, "p");
        GameObject& child = Make("c", &parent);
        parent.SetActive(c.parent);
        child.SetActive(c.child);
        Probe& probe = AddProbe(child, "C", false);
        EXPECT_EQ(child.activeInHierarchy(), c.expected) << c.parent << c.child << c.scene;
        EXPECT_EQ(probe.isActiveAndEnabled(), c.expected) << c.parent << c.child << c.scene;
        EXPECT_EQ(&child.scene(), &parent.scene());
    }
}

TEST_F(WorldFixture, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : engine::ComponentT<Thrower> {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine::ScopedLogCapture log;
    // The good probe's LateUpdate belongs to a phase after the one that throws, so seeing it in
    // the trace proves the frame was carried through.
    Make("bad").AddComponent<Thrower>();
    AddProbe(Make("good"), "G");
    runner.RunFrame();
    EXPECT_TRUE(log.Contains("Update on 'bad' threw: boom"));
    EXPECT_EQ(Take(),
              (Trace{"G.Awake", "G.OnEnable", "G.Start", "G.FixedUpdate", "G.Update", "G.LateUpdate"}));
}

TEST_F(WorldFixture, OnDestroyCanDestroyMoreInTheSameFrame) {
    struct Chain : engine::ComponentT<Chain> {
        GameObject* next = nullptr;
        // Asks for another destruction while one is being carried out. The single RunFrame below
        // must handle both, so requests made during the clean-up may not wait for the next frame.
        void OnDestroy() override { world().Destroy(next); }
    };
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    a.AddComponent<Chain>().next = &b;
    AddProbe(b, "B", false);
    world.Destroy(&a);
    runner.RunFrame();
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(Take(), (Trace{"B.Awake", "B.OnEnable", "B.Start", "B.OnDisable", "B.OnDestroy"}));
}

// Uses no fixture, since a fixture's own world would exist beside this one and Current() could not
// be expected to end up null.
TEST(World, DestroyingTheWorldRunsOnDestroyAndClearsCurrent) {
    // Declared outside the block because the probe still writes to it while the world is being
    // destroyed. No frame is run, so Start is absent.
    Trace local;
    {
        engine::World inner;
        EXPECT_EQ(engine::World::Current(), &inner);
        inner.CreateObject("a").AddComponent<Probe>(local, "A");
    }
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_EQ(local, (Trace{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

} // namespace
