// Scenes of one World, built by code: a builder per scene name, loaded asynchronously and
// advanced once per frame by the main loop (ProcessLoads, at the very start of a frame).
//
// A load goes: frame 1 runs the builder; each following frame runs one of the steps it
// added; the frame after the last step activates the scene (when allowed). Activation in
// Single mode first destroys every object of the other loaded scenes (not the objects
// kept with DontDestroyOnLoad), then makes the new scene active; its objects get
// Awake/OnEnable at once and Start at the next start point of the same frame. Loads run
// one after another in request order.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadContext.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(SceneLoadContext&)>;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registers (or replaces) the builder of `name`.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;

    // Starts loading `name`. An unregistered name throws std::invalid_argument (a
    // programming or content error, reported at the call rather than frames later).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Builds, runs every step and activates at once (tools, tests). Not allowed from
    // inside component code (std::logic_error): use LoadSceneAsync there. Returns the new
    // scene; a failing builder or step throws std::runtime_error with its message.
    Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // New objects without a parent go into the active scene. The world starts with an
    // empty, loaded, active scene named "Untitled".
    Scene& GetActiveScene() const { return *m_active; }
    // Only a loaded scene can become active; returns whether it did.
    bool SetActiveScene(Scene& scene);
    // The first loaded scene with that name, or nullptr.
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes, in load order (the persistent scene is not counted).
    std::size_t sceneCount() const;
    Scene& GetSceneAt(std::size_t index) const;
    // Where DontDestroyOnLoad puts objects ("DontDestroyOnLoad"); always loaded, never active.
    Scene& persistentScene() const { return *m_persistent; }

    // Frees assets no longer used by loaded scenes. Asset caches install a hook here.
    void UnloadUnusedAssets();
    void SetUnloadUnusedAssetsHook(std::function<void()> hook) { m_unloadHook = std::move(hook); }

    bool isLoading() const { return !m_loads.empty(); }
    // Advances the head load by one unit of work. Called by the main loop once per frame.
    void ProcessLoads();

private:
    struct Load {
        std::shared_ptr<AsyncOperation> op;
        LoadSceneMode mode;
        Scene* scene = nullptr; // created when the builder runs
        std::unique_ptr<SceneLoadContext> ctx;
        std::size_t nextStep = 0;
        bool built = false;
    };

    Scene& NewScene(const std::string& name);
    bool Work(Load& load); // one unit; returns true when the load has ended
    void Activate(Load& load);
    void Fail(Load& load, const std::string& message);
    void DiscardScene(Scene& scene);
    float BuildProgress(const Load& load) const;

    World& m_world;
    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes; // loaded and loading scenes
    std::unique_ptr<Scene> m_persistentOwner;
    Scene* m_persistent = nullptr;
    Scene* m_active = nullptr;
    std::deque<Load> m_loads;
    std::function<void()> m_unloadHook;
    std::uint64_t m_nextHandle = 1;
};

} // namespace engine
