/*
 * Creates, copies, updates and destroys the objects of a world and runs their components'
 * callbacks. Sync is the centre: it compares a component's state flags with what its object and
 * enabled flag now call for, and runs Awake, OnEnable or OnDisable to close the gap. OnEnable
 * queues a component for RunPendingStarts, and only started components take part in the update
 * passes. Destroy merely flags and queues; EndFrame does the freeing, so pointers stay valid while
 * component code runs during a frame.
 */
#include "engine/scene/World.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// The World constructed last. Destroying it leaves null here, even if an older World still exists.
World* s_current = nullptr;

// Counts nested calls into component code, exception-safe.
struct CallDepth {
    int& depth;
    explicit CallDepth(int& d) : depth(d) { ++depth; }
    ~CallDepth() { --depth; }
};

// Lists a parent before its children, so root is the first entry.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        CollectSubtree(t.GetChild(i).gameObject(), out);
}

// The set holds plain addresses so that one set can name both objects and components.
template <class T> void EraseAll(std::vector<T*>& v, const std::unordered_set<const void*>& gone) {
    std::erase_if(v, [&](T* p) { return gone.count(p) != 0; });
}

} // namespace

World::World() : m_scenes(std::make_unique<SceneManager>(*this)) {
    s_current = this;
}

World::~World() {
    // Everything goes, with OnDisable/OnDestroy, so singletons clear themselves. Objects
    // made by OnDestroy handlers are taken too, a bounded number of times.
    for (int round = 0; round < 8 && !m_objects.empty(); ++round) {
        std::vector<GameObject*> roots;
        for (auto& o : m_objects)
            if (!o->transform().parent())
                roots.push_back(o.get());
        for (GameObject* r : roots)
            DestroyNow(*r);
    }
    // Objects still left after the last round are freed here without going through DestroyNow.
    m_objects.clear();
    m_components.clear();
    if (s_current == this)
        s_current = nullptr;
}

World* World::Current() {
    return s_current;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    return CreateObjectIn(parent ? parent->scene() : m_scenes->GetActiveScene(), std::move(name), parent);
}

GameObject& World::CreateObjectIn(Scene& scene, std::string name, GameObject* parent) {
    // A parent decides the scene, whatever scene was passed, so a child shares its parent's scene
    // from the start.
    Scene& home = parent ? parent->scene() : scene;
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, home, m_nextObjectId++, std::move(name)));
    GameObject& go = *object;
    m_objects.push_back(std::move(object));
    if (parent) {
        go.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&go.m_transform);
    }
    return go;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    return InstantiateImpl(parent ? parent->scene() : m_scenes->GetActiveScene(), original, parent, nullptr,
                           nullptr);
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    return InstantiateImpl(parent ? parent->scene() : m_scenes->GetActiveScene(), original, parent, &position,
                           &rotation);
}

GameObject& World::InstantiateIn(Scene& scene, const GameObject& original, GameObject* parent) {
    return InstantiateImpl(scene, original, parent, nullptr, nullptr);
}

// Copies the whole tree first, then sets name and pose and remaps references, and only then lets
// SyncSubtree run callbacks. Awake in the copy therefore sees a complete tree in its final place.
// If copying throws, the partial copy is removed and the exception passed on.
GameObject& World::InstantiateImpl(Scene& scene, const GameObject& original, GameObject* parent,
                                   const glm::vec3* position, const glm::quat* rotation) {
    CloneMap map;
    std::vector<GameObject*> made;
    GameObject* root = nullptr;
    try {
        root = &CopyTree(original, scene, parent, map, made);
    } catch (...) {
        // Undo silently: nothing of the copy has been seen by anyone yet.
        std::unordered_set<const void*> gone(made.begin(), made.end());
        for (GameObject* g : made)
            for (auto& c : g->m_components)
                gone.insert(c.get());
        // The first entry is the copy's root, the only one linked to an object outside the copy;
        // without this the parent would keep a dangling child pointer.
        if (!made.empty())
            made.front()->m_transform.Detach();
        EraseAll(m_components, gone);
        std::erase_if(m_objects,
                      [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) != 0; });
        throw;
    }
    // Only the root is renamed, \"Lamp\" to \"Lamp(Clone)\"; children keep their names, so paths
    // below the root still match.
    root->m_name += "(Clone)";
    if (position)
        root->m_transform.SetPosition(*position);
    if (rotation)
        root->m_transform.SetRotation(*rotation);
    // Waits until the tree is complete because a component may refer to an object that is copied
    // after it.
    for (GameObject* g : made)
        for (auto& c : g->m_components)
            c->RemapReferences(map);
    SyncSubtree(*root);
    return *root;
}

GameObject& World::CopyTree(const GameObject& original, Scene& scene, GameObject* parent, CloneMap& map,
                            std::vector<GameObject*>& made) {
    GameObject& copy = CreateObjectIn(scene, original.m_name, parent);
    made.push_back(&copy);
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    copy.m_activeSelf = original.m_activeSelf;
    copy.m_transform.m_localPosition = original.m_transform.m_localPosition;
    copy.m_transform.m_localRotation = original.m_transform.m_localRotation;
    copy.m_transform.m_localScale = original.m_transform.m_localScale;
    map.Add(&original, &copy);
    for (const auto& c : original.m_components) {
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone)
            throw std::logic_error(ComponentTypeName(*c) + "::Clone() returned nothing");
        clone->m_gameObject = &copy;
        map.Add(c.get(), clone.get());
        Component& ref = *clone;
        copy.m_components.push_back(std::move(clone));
        Register(ref);
    }
    for (const Transform* child : original.m_transform.m_children)
        CopyTree(child->gameObject(), scene, &copy, map, made);
    return copy;
}

void World::Destroy(GameObject* object) {
    if (!object || object->m_destroyPending)
        return;
    // Flags only this object; its descendants are flagged when DestroyNow runs. The flag also
    // keeps a second request out of the queue.
    object->m_destroyPending = true;
    m_destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->m_destroyPending)
        return;
    component->m_destroyPending = true;
    m_componentDestroyQueue.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object->name() +
                     "' has a parent; mark its root instead");
        return;
    }
    // Moving out of a scene that is still loading can make the object active, because the
    // persistent scene is always loaded; its callbacks are then due.
    const bool wasActive = object->activeInHierarchy();
    SetSubtreeScene(*object, m_scenes->persistentScene());
    if (object->activeInHierarchy() != wasActive)
        SyncSubtree(*object);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    // For \"Cave/Door/Handle\" first is \"Cave\" and the search below it uses \"Door/Handle\".
    // Without a slash first is the whole name and an active object at any depth matches; a path
    // must start at a root. If the path fails under one root, the next root of that name is tried.
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : m_objects) {
        if (o->m_name != first || !o->activeInHierarchy())
            continue;
        if (slash == std::string_view::npos)
            return o.get();
        if (o->transform().parent())
            continue;
        Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

void World::ForEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) const {
    for (Component* c : m_components) {
        GameObject& go = *c->m_gameObject;
        if (c->destroyPending() || c->m_destroyed)
            continue;
        // Even with includeInactive, components in a scene that is still loading are left out.
        if (includeInactive ? !go.transform().root().gameObject().scene().isLoaded()
                            : !go.activeInHierarchy())
            continue;
        fn(*c);
    }
}

void World::Register(Component& c) {
    m_components.push_back(&c);
}

// Logs an exception instead of passing it on, so one failing component does not stop the rest of a
// pass.
void World::Call(Component& c, void (Component::*method)(), const char* what) {
    CallDepth depth(m_callDepth);
    try {
        (c.*method)();
    } catch (const std::exception& e) {
        Log::Error(ComponentTypeName(c) + "::" + what + " on '" + c.gameObject().name() +
                   "' threw: " + e.what());
    } catch (...) {
        Log::Error(ComponentTypeName(c) + "::" + what + " on '" + c.gameObject().name() + "' threw");
    }
}

void World::Sync(Component& c) {
    if (c.m_destroyed)
        return;
    GameObject& go = *c.m_gameObject;
    if (!c.m_awoken && go.activeInHierarchy()) {
        // Set before the call, so that a nested Sync caused by Awake cannot run Awake twice.
        c.m_awoken = true;
        Call(c, &Component::Awake, "Awake");
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object. A
    // disabled component on an active object thus gets Awake, but no OnEnable or Start until it is
    // enabled.
    const bool live = c.m_enabled && !c.m_destroyPending && go.activeInHierarchy();
    if (live != c.m_live) {
        c.m_live = live;
        if (live) {
            Call(c, &Component::OnEnable, "OnEnable");
            // The queued flag prevents a second entry when a component is disabled and enabled
            // again before its Start.
            if (!c.m_started && !c.m_startQueued) {
                c.m_startQueued = true;
                m_pendingStart.push_back(&c);
            }
        } else {
            Call(c, &Component::OnDisable, "OnDisable");
        }
    }
    // Depends on the object alone: disabling just the component leaves its routines running. Timed
    // calls are kept, and the Scheduler skips them while the object is inactive.
    if (!go.activeInHierarchy())
        m_scheduler.StopRoutines(c);
}

void World::SyncSubtree(GameObject& root) {
    // Snapshots: callbacks may add components or move children.
    std::vector<Component*> components;
    for (auto& c : root.m_components)
        components.push_back(c.get());
    for (Component* c : components)
        Sync(*c);
    std::vector<Transform*> children = root.m_transform.m_children;
    // The parent check skips a child that a callback has moved elsewhere since the snapshot.
    for (Transform* child : children)
        if (child->m_parent == &root.m_transform)
            SyncSubtree(child->gameObject());
}

void World::RunPendingStarts() {
    // Components made by a Start also start now (bounded, in case of endless spawning).
    for (int round = 0; round < 64 && !m_pendingStart.empty(); ++round) {
        // Swapped out so that components queued by a Start collect in m_pendingStart for the next
        // round.
        std::vector<Component*> batch;
        batch.swap(m_pendingStart);
        for (Component* c : batch) {
            // Cleared even when Start is not run, so that a component disabled in the meantime is
            // queued again by its next OnEnable.
            c->m_startQueued = false;
            if (c->m_live && !c->m_started && !c->destroyPending()) {
                c->m_started = true;
                Call(*c, &Component::Start, "Start");
            }
        }
    }
}

void World::RunPass(void (Component::*method)(), const char* what) {
    // Components added during the pass wait for their Start; destruction is deferred, so
    // every pointer of the snapshot stays valid.
    const std::vector<Component*> snapshot = m_components;
    // Flags are read at each component's turn, so one disabled earlier in the same pass is
    // skipped.
    for (Component* c : snapshot)
        if (c->m_live && c->m_started && !c->destroyPending())
            Call(*c, method, what);
}

void World::FixedUpdateAll() {
    RunPass(&Component::FixedUpdate, "FixedUpdate");
}
void World::UpdateAll() {
    RunPass(&Component::Update, "Update");
}
void World::LateUpdateAll() {
    RunPass(&Component::LateUpdate, "LateUpdate");
}

void World::EndFrame() {
    MC_ASSERT(m_callDepth == 0, "World::EndFrame() called from inside component code");
    // OnDestroy handlers may ask for more destruction; that is done here too (bounded).
    for (int guard = 0; guard < 100000 && (!m_componentDestroyQueue.empty() || !m_destroyQueue.empty());
         ++guard) {
        // Queued components go before queued objects, and this is checked anew each time round.
        // Whatever remains when the guard runs out stays queued for the next call.
        if (!m_componentDestroyQueue.empty()) {
            Component* c = m_componentDestroyQueue.front();
            m_componentDestroyQueue.erase(m_componentDestroyQueue.begin());
            DestroyComponentNow(*c);
        } else {
            GameObject* g = m_destroyQueue.front();
            m_destroyQueue.erase(m_destroyQueue.begin());
            DestroyNow(*g);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    c.m_destroyPending = true;
    // With the pending flag set the component no longer counts as live, so this gives OnDisable
    // before OnDestroy.
    Sync(c);
    if (c.m_awoken && !c.m_destroyed) {
        c.m_destroyed = true;
        Call(c, &Component::OnDestroy, "OnDestroy");
    }
    c.m_destroyed = true;
    // Comes after OnDestroy so that work scheduled by the handler is dropped too; the Scheduler
    // holds a raw pointer to its owner.
    m_scheduler.Forget(c);
    std::unordered_set<const void*> gone{&c};
    EraseAll(m_components, gone);
    EraseAll(m_pendingStart, gone);
    EraseAll(m_componentDestroyQueue, gone);
    // Erasing the owning pointer frees c, so this has to be the last use of it.
    auto& list = c.m_gameObject->m_components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    for (GameObject* g : objects)
        g->m_destroyPending = true;
    // Finishes for the whole subtree before the first OnDestroy below.
    for (GameObject* g : objects)
        for (auto& c : g->m_components)
            Sync(*c); // OnDisable where live; stops routines
    for (GameObject* g : objects) {
        // A copy, because an OnDestroy handler may add components to the object.
        std::vector<Component*> components;
        for (auto& c : g->m_components)
            components.push_back(c.get());
        for (Component* c : components) {
            if (c->m_awoken && !c->m_destroyed) {
                c->m_destroyed = true;
                Call(*c, &Component::OnDestroy, "OnDestroy");
            }
            c->m_destroyed = true;
            m_scheduler.Forget(*c);
        }
    }
    // Free what is below the root now (a handler may have moved a child away: it stays).
    objects.clear();
    CollectSubtree(root, objects);
    root.m_transform.Detach();
    std::unordered_set<const void*> gone;
    for (GameObject* g : objects) {
        gone.insert(g);
        for (auto& c : g->m_components) {
            gone.insert(c.get());
            // Repeated because a later handler may have scheduled new work on a component already
            // forgotten above.
            m_scheduler.Forget(*c);
        }
    }
    EraseAll(m_components, gone);
    EraseAll(m_pendingStart, gone);
    EraseAll(m_componentDestroyQueue, gone);
    // Drops descendants that were queued on their own: if a root and its child were both queued,
    // the child's entry would otherwise point to a freed object.
    EraseAll(m_destroyQueue, gone);
    std::erase_if(m_objects, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) != 0; });
}

// Changes only the stored scene pointers; the caller has to sync if this alters what is active.
void World::SetSubtreeScene(GameObject& root, Scene& scene) {
    root.m_scene = &scene;
    for (Transform* child : root.m_transform.m_children)
        SetSubtreeScene(child->gameObject(), scene);
}

} // namespace engine
