/*
 * Tests scene loading: immediate and spread over frames, replacing or adding to what is there,
 * held back, failing and refused. Levels are registered as builder functions that create objects
 * and may queue steps, each of which takes a frame of its own in an asynchronous load. The new
 * objects stay dormant and unfindable until activation, when a single load also removes the old
 * scene. Builders, steps and probes share the fixture's trace, so one list shows how building,
 * teardown and waking interleave.
 */
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/Probe.h"

using namespace testing_scene;
using engine::AsyncOperation;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneLoadContext;

namespace {

// Polls a load every frame the way a game manager does, and notes when it finished.
class LoadPoller : public engine::ComponentT<LoadPoller> {
public:
    std::shared_ptr<AsyncOperation> op;
    std::vector<float> progress;
    // Zero means not finished yet, which works because the first frame has number 1.
    std::uint64_t doneFrame = 0;
    void Update() override {
        if (!op || doneFrame)
            return;
        // Recorded before the done check, so the final 1.0 is part of the list as well.
        progress.push_back(op->progress());
        if (op->isDone())
            doneFrame = engine::Time::frameCount();
    }
};

struct SceneFixture : WorldFixture {
    engine::SceneManager& scenes() { return world.scenes(); }
    // "Level": a root with a child, built in `steps` extra frames.
    void RegisterLevel(const std::string& name, int steps) {
        // The builder runs later than this call, so the name and step count are captured by copy.
        scenes().RegisterScene(name, [this, name, steps](SceneLoadContext& ctx) {
            GameObject& root = ctx.CreateObject(name + "Root");
            trace.push_back("build " + name);
            // Steps run in frames after the builder has returned. The index and name are copied
            // for that reason, while the context and the root are captured by reference and must
            // exist until the last step.
            for (int i = 0; i < steps; ++i)
                ctx.AddStep([this, &ctx, &root, name, i] {
                    // The probe label is the level name with the index appended: Level 1 and index
                    // 0 give Level 10.
                    ctx.CreateObject("part" + std::to_string(i), &root)
                        .AddComponent<Probe>(trace, name + std::to_string(i), false);
                    trace.push_back("step " + std::to_string(i));
                });
            root.AddComponent<Probe>(trace, name, false);
        });
    }
};

TEST_F(SceneFixture, SingleLoadDestroysAllButTheObjectsKeptAlive) {
    GameObject& keep = Make("Keep");
    Make("KeepChild", &keep);
    GameObject& lose = Make("Lose");
    GameObject& child = Make("Child", &lose);
    AddProbe(keep, "Keep", false);
    AddProbe(child, "Child", false);
    // Keeps the whole tree, not just the root: the child is expected in the persistent scene as
    // well.
    world.DontDestroyOnLoad(&keep);
    {
        engine::ScopedLogCapture log;
        world.DontDestroyOnLoad(&child); // not a root: refused
        EXPECT_TRUE(log.Contains("only works for root objects"));
    }
    EXPECT_EQ(&keep.transform().GetChild(0).gameObject().scene(), &scenes().persistentScene());
    RegisterLevel("Main Base", 0);
    Take();

    engine::Scene& loaded = scenes().LoadScene("Main Base");
    // The new scene is built first, then the old one is torn down, and only then does the new one
    // wake.
    EXPECT_EQ(Take(), (Trace{"build Main Base", "Child.OnDisable", "Child.OnDestroy", "Main Base.Awake",
                             "Main Base.OnEnable"}));
    EXPECT_EQ(&scenes().GetActiveScene(), &loaded);
    // The persistent scene is not counted, although it still holds objects.
    EXPECT_EQ(scenes().sceneCount(), 1u);
    EXPECT_EQ(scenes().GetSceneByName("Untitled"), nullptr);
    EXPECT_EQ(world.Find("Lose"), nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
    EXPECT_NE(world.Find("Keep/KeepChild"), nullptr);
    EXPECT_NE(world.Find("Main BaseRoot"), nullptr);
    // Keep, its child and the root of the new level.
    EXPECT_EQ(world.objectCount(), 3u);
}

TEST_F(SceneFixture, AsyncLoadSpansFramesAndIsPolledByAComponent) {
    RegisterLevel("Level 1", 3);
    GameObject& manager = Make("GameManager");
    // The poller has to survive the single load, otherwise nothing would be left to see it finish
    // in frame 5.
    world.DontDestroyOnLoad(&manager);
    LoadPoller& poller = manager.AddComponent<LoadPoller>();
    Make("OldScenery");
    poller.op = scenes().LoadSceneAsync("Level 1");
    EXPECT_EQ(poller.op->progress(), 0.0f);
    EXPECT_FALSE(poller.op->isDone());

    // Frame 1 builds, frames 2..4 run the steps, frame 5 activates.
    for (int frame = 1; frame <= 4; ++frame) {
        runner.RunFrame();
        EXPECT_EQ(world.Find("Level 1Root"), nullptr) << "dormant until activation, frame " << frame;
        EXPECT_NE(world.Find("OldScenery"), nullptr);
        // Even a search that includes inactive objects must not return those of a scene that is
        // still loading.
        EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty()) << "loading objects are not found";
    }
    EXPECT_EQ(Take(), (Trace{"build Level 1", "step 0", "step 1", "step 2"}));
    runner.RunFrame();
    EXPECT_EQ(poller.doneFrame, 5u);
    // Building and the three steps make four equal parts of 0.9, so the frames read 0.225, 0.45,
    // 0.675 and 0.9, and activation gives 1.0. The first frame already shows progress because
    // loads are processed before Update.
    EXPECT_EQ(poller.progress, (std::vector<float>{0.9f * 1 / 4, 0.9f * 2 / 4, 0.9f * 3 / 4, 0.9f, 1.0f}));
    EXPECT_EQ(world.Find("OldScenery"), nullptr);
    EXPECT_NE(world.Find("Level 1Root/part2"), nullptr);
    // Activation wakes the new objects; Start follows in the same frame.
    EXPECT_EQ(Take(), (Trace{"Level 1.Awake", "Level 1.OnEnable", "Level 10.Awake", "Level 10.OnEnable",
                             "Level 11.Awake", "Level 11.OnEnable", "Level 12.Awake", "Level 12.OnEnable",
                             "Level 1.Start", "Level 10.Start", "Level 11.Start", "Level 12.Start"}));
    EXPECT_EQ(scenes().GetActiveScene().name(), "Level 1");
}

TEST_F(SceneFixture, ActivationWaitsForPermission) {
    RegisterLevel("Level 2", 0);
    auto op = scenes().LoadSceneAsync("Level 2");
    // Progress stops at 0.9 while activation is withheld, however many frames pass, and the
    // manager still counts as loading.
    op->SetAllowSceneActivation(false);
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(scenes().isLoading());
    op->SetAllowSceneActivation(true);
    runner.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneFixture, AdditiveLoadKeepsTheActiveScene) {
    RegisterLevel("Extra", 1);
    Make("Here");
    engine::Scene& before = scenes().GetActiveScene();
    auto op = scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(runner.RunUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(&scenes().GetActiveScene(), &before);
    EXPECT_EQ(scenes().sceneCount(), 2u);
    EXPECT_NE(world.Find("Here"), nullptr);
    EXPECT_NE(world.Find("ExtraRoot/part0"), nullptr);
    ASSERT_NE(scenes().GetSceneByName("Extra"), nullptr);
    // Only the level's root is counted; part0 is its child.
    EXPECT_EQ(scenes().GetSceneByName("Extra")->rootCount(), 1u);
    EXPECT_TRUE(scenes().SetActiveScene(*scenes().GetSceneByName("Extra")));
    // An object created without a parent goes to the active scene, so the switch decides where it
    // lands.
    EXPECT_EQ(&world.CreateObject("new").scene(), scenes().GetSceneByName("Extra"));
}

TEST_F(SceneFixture, BadLoadsAreClearErrors) {
    // An unknown name throws at the call itself. Failures while building are reported through the
    // returned operation instead.
    EXPECT_THROW(scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
    EXPECT_THROW(scenes().LoadScene("Nowhere"), std::invalid_argument);

    // A builder or a step that throws fails the load; the current scene stays.
    struct FailCase {
        const char* name;
        bool inStep;
    };
    for (const FailCase c : {FailCase{"Broken", false}, FailCase{"BrokenStep", true}}) {
        scenes().RegisterScene(c.name, [c](SceneLoadContext& ctx) {
            // Created before the failure on purpose, so that an incomplete cleanup would show in
            // the object count at the end.
            ctx.CreateObject("half built");
            if (!c.inStep)
                throw std::runtime_error("track does not close");
            ctx.AddStep([] { throw std::runtime_error("track does not close"); });
        });
        Make("Survivor");
        engine::ScopedLogCapture log;
        auto op = scenes().LoadSceneAsync(c.name);
        // A failed load also ends as done, so callers have to check failed() too.
        ASSERT_TRUE(runner.RunUntil([&] { return op->isDone(); }, 10)) << c.name;
        EXPECT_TRUE(op->failed());
        EXPECT_NE(op->error().find("track does not close"), std::string::npos) << op->error();
        EXPECT_TRUE(log.Contains("failed: track does not close"));
        EXPECT_NE(world.Find("Survivor"), nullptr);
        EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 0u);
        EXPECT_EQ(scenes().sceneCount(), 1u);
        // The synchronous load has no operation to carry the error, so it throws. It also runs the
        // queued steps at once, since the variant that fails in a step throws here too.
        EXPECT_THROW(scenes().LoadScene(c.name), std::runtime_error);
    }
    EXPECT_EQ(world.objectCount(), 2u); // the two survivors; nothing half built is left
}

TEST_F(SceneFixture, SynchronousLoadIsRefusedInsideComponentCode) {
    struct Loader : engine::ComponentT<Loader> {
        void Update() override { world().scenes().LoadScene("Level 3"); }
    };
    // The level is registered, so the refusal cannot come from an unknown name.
    RegisterLevel("Level 3", 0);
    Make("loader").AddComponent<Loader>();
    engine::ScopedLogCapture log;
    runner.RunFrame();
    // The exception thrown in Update ends up in the log, and the current scene stays in place.
    EXPECT_TRUE(log.Contains("use LoadSceneAsync"));
    EXPECT_EQ(scenes().GetActiveScene().name(), "Untitled");
}

TEST_F(SceneFixture, UnloadUnusedAssetsCallsItsHook) {
    int calls = 0;
    scenes().UnloadUnusedAssets(); // no hook: nothing happens
    scenes().SetUnloadUnusedAssetsHook([&] { ++calls; });
    scenes().UnloadUnusedAssets();
    EXPECT_EQ(calls, 1);
}

} // namespace
