// Owns every object, the clock, the scheduler of timed calls and routines, and the scenes.
// One World is current at a time (World::Current(), set by the constructor and cleared by
// the destructor), so tests build a fresh world each time. Destroying the World destroys
// every object (OnDisable/OnDestroy run).
//
// The main loop (engine/app/MainLoop.h) drives a frame through the step functions at
// the bottom; component calls in each pass go in component creation order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Scene;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Scheduler& scheduler() { return m_scheduler; }
    SceneManager& scenes() { return *m_scenes; }
    const SceneManager& scenes() const { return *m_scenes; }

    // A new, active object: a root of the active scene, or a child of `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Creates into a given scene (scene builders use SceneLoadContext instead).
    GameObject& CreateObjectIn(Scene& scene, std::string name, GameObject* parent = nullptr);

    // A deep copy of `original` and its children with cloned components (see
    // Component::Clone, RemapReferences). The copy's root is named "<name>(Clone)", keeps
    // the original's local position/rotation/scale and active flags, and goes under
    // `parent` (or into the active scene). Awake/OnEnable run on the copy when it is active.
    // If a component refuses to be copied, nothing is created and the error propagates.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // As above, then placed at a world position and rotation.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& InstantiateIn(Scene& scene, const GameObject& original, GameObject* parent = nullptr);

    // Deferred to the end of the frame: then OnDisable and OnDestroy run on the object's
    // components and on its children's, and the objects are freed. Until then the object
    // stays in place but is no longer active in the hierarchy and gets no more calls.
    // nullptr is ignored.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Moves a root object to the persistent scene, so Single scene loads leave it alone.
    // A child object is refused with a warning in the log (move the root instead).
    void DontDestroyOnLoad(GameObject* object);

    // Every component of type T on objects of loaded scenes (creation order). Without
    // includeInactive only objects active in the hierarchy count. Objects waiting for
    // destruction are never included.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c))
                out.push_back(t);
        });
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // The first active object with this name in a loaded scene; with a path "a/b/c", the
    // root "a" and then its descendants by name. nullptr when none.
    GameObject* Find(std::string_view nameOrPath) const;
    std::size_t objectCount() const { return m_objects.size(); }

    // --- frame steps, called by the main loop ---
    void RunPendingStarts();
    void FixedUpdateAll();
    void UpdateAll();
    void RunScheduled() { m_scheduler.Run(); }
    void LateUpdateAll();
    // Runs the deferred destructions (including those asked for by OnDestroy).
    void EndFrame();
    // true while engine code is calling into a component (lifecycle, pass, timed call).
    bool inComponentCall() const { return m_callDepth > 0; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;

    // Brings a component's callbacks in line with its state (Awake, OnEnable/OnDisable).
    void Sync(Component& c);
    void SyncSubtree(GameObject& root);
    void Register(Component& c);
    void ForEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) const;
    void RunPass(void (Component::*method)(), const char* what);
    // Lifecycle call with exceptions caught and logged.
    void Call(Component& c, void (Component::*method)(), const char* what);

    // Immediate destruction of a subtree: OnDisable, OnDestroy, unlink, free.
    void DestroyNow(GameObject& root);
    void DestroyComponentNow(Component& c);
    GameObject& InstantiateImpl(Scene& scene, const GameObject& original, GameObject* parent,
                                const glm::vec3* position, const glm::quat* rotation);
    GameObject& CopyTree(const GameObject& original, Scene& scene, GameObject* parent, CloneMap& map,
                         std::vector<GameObject*>& made);
    void SetSubtreeScene(GameObject& root, Scene& scene);

    Clock m_clock;
    Scheduler m_scheduler{m_clock};
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order
    std::vector<Component*> m_components;               // creation order, for the passes
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    std::vector<Component*> m_pendingStart;
    std::uint64_t m_nextObjectId = 1;
    int m_callDepth = 0;
};

} // namespace engine
