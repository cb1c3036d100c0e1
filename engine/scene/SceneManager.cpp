/*
 * Builds scenes from registered builders and swaps them in. Work moves a load on by one unit: the
 * builder, then each step, then Activate once activation is allowed; a std::exception thrown by a
 * builder or step ends in Fail. ProcessLoads calls it once for the head of the queue, while
 * LoadScene loops over it with a load of its own that does not enter the queue. Scenes being built
 * already sit in m_scenes, so lookups filter on isLoaded.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Share of progress() for building; the rest comes with activation.
constexpr float kBuiltProgress = 0.9f;
} // namespace

SceneManager::SceneManager(World& world) : m_world(world) {
    // The persistent scene is kept out of m_scenes, so GetSceneByName, sceneCount and Single loads
    // pass it by.
    m_persistentOwner.reset(new Scene(world, "DontDestroyOnLoad", m_nextHandle++));
    m_persistent = m_persistentOwner.get();
    m_persistent->m_loaded = true;
    Scene& first = NewScene("Untitled");
    first.m_loaded = true;
    m_active = &first;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name))
        throw std::invalid_argument("Unknown scene \"" + std::string(name) +
                                    "\": no builder is registered under that name");
    Load load;
    load.op = std::make_shared<AsyncOperation>(std::string(name));
    load.mode = mode;
    m_loads.push_back(std::move(load));
    return m_loads.back().op;
}

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (m_world.inComponentCall())
        throw std::logic_error("SceneManager::LoadScene(\"" + std::string(name) +
                               "\") called from component code; use LoadSceneAsync");
    if (!HasScene(name))
        throw std::invalid_argument("Unknown scene \"" + std::string(name) +
                                    "\": no builder is registered under that name");
    Load load;
    load.op = std::make_shared<AsyncOperation>(std::string(name));
    load.mode = mode;
    while (!Work(load)) {
    }
    // Fail leaves load.scene null, so this check must come before the dereference below.
    if (load.op->failed())
        throw std::runtime_error(load.op->error());
    return *load.scene;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == m_persistent)
        return false;
    m_active = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->isLoaded() && s->name() == name)
            return s.get();
    return nullptr;
}

std::size_t SceneManager::sceneCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_scenes.begin(), m_scenes.end(), [](const auto& s) { return s->isLoaded(); }));
}

Scene& SceneManager::GetSceneAt(std::size_t index) const {
    // The index counts down on loaded scenes only: with A loaded, B loading and C loaded, index 1
    // drops to 0 at A, skips B and returns C.
    for (const auto& s : m_scenes)
        if (s->isLoaded() && index-- == 0)
            return *s;
    throw std::out_of_range("SceneManager::GetSceneAt: no loaded scene at that index");
}

void SceneManager::UnloadUnusedAssets() {
    if (m_unloadHook)
        m_unloadHook();
}

void SceneManager::ProcessLoads() {
    // Builders and steps may queue further loads meanwhile; push_back on a deque leaves the
    // reference to the front entry valid.
    if (!m_loads.empty() && Work(m_loads.front()))
        m_loads.pop_front();
}

Scene& SceneManager::NewScene(const std::string& name) {
    m_scenes.push_back(std::unique_ptr<Scene>(new Scene(m_world, name, m_nextHandle++)));
    return *m_scenes.back();
}

// The builder counts as one unit beside the steps. With two steps, progress goes 0.3, 0.6, 0.9; a
// step that adds steps raises the total, so the value can hold still or even fall.
float SceneManager::BuildProgress(const Load& load) const {
    const std::size_t total = 1 + load.ctx->m_steps.size();
    const std::size_t done = 1 + load.nextStep;
    return kBuiltProgress * static_cast<float>(done) / static_cast<float>(total);
}

bool SceneManager::Work(Load& load) {
    const std::string& name = load.op->sceneName();
    if (!load.built) {
        load.scene = &NewScene(name);
        load.ctx = std::make_unique<SceneLoadContext>(m_world, *load.scene);
        // The lookup finds its entry because both load functions checked HasScene, and builders
        // can be replaced but not removed.
        auto it = m_builders.find(name);
        try {
            it->second(*load.ctx);
        } catch (const std::exception& e) {
            Fail(load, e.what());
            return true;
        }
        load.built = true;
        load.op->m_progress = BuildProgress(load);
        return false;
    }
    if (load.nextStep < load.ctx->m_steps.size()) {
        // A copy: the step may add steps and move the list.
        std::function<void()> step = load.ctx->m_steps[load.nextStep++];
        try {
            step();
        } catch (const std::exception& e) {
            Fail(load, e.what());
            return true;
        }
        load.op->m_progress = BuildProgress(load);
        return false;
    }
    if (!load.op->allowSceneActivation())
        return false;
    Activate(load);
    return true;
}

void SceneManager::Activate(Load& load) {
    Scene* scene = load.scene;
    if (load.mode == LoadSceneMode::Single) {
        // Collected first because DiscardScene erases from m_scenes, which would invalidate a loop
        // running over it.
        std::vector<Scene*> old;
        for (auto& s : m_scenes)
            if (s.get() != scene && s->isLoaded())
                old.push_back(s.get());
        for (Scene* s : old)
            DiscardScene(*s);
        m_active = scene;
    }
    // Must precede the loop: activeInHierarchy reads this flag at the root and would otherwise
    // answer false, leaving the new objects dormant.
    scene->m_loaded = true;
    for (GameObject* root : scene->GetRootGameObjects())
        if (root->activeInHierarchy())
            m_world.SyncSubtree(*root);
    load.op->m_progress = 1.0f;
    load.op->m_done = true;
}

void SceneManager::Fail(Load& load, const std::string& message) {
    const std::string text = "Loading scene \"" + load.op->sceneName() + "\" failed: " + message;
    Log::Error(text);
    load.op->m_failed = true;
    load.op->m_error = text;
    load.op->m_done = true;
    // Drops the half-built scene together with the objects made so far.
    if (load.scene)
        DiscardScene(*load.scene);
    load.scene = nullptr;
}

void SceneManager::DiscardScene(Scene& scene) {
    // Objects keep a plain pointer to their scene, so they go before the Scene itself is erased.
    for (GameObject* root : scene.GetRootGameObjects())
        m_world.DestroyNow(*root);
    if (m_active == &scene)
        m_active = nullptr;
    std::erase_if(m_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

} // namespace engine
