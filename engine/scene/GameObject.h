// A named object of a scene: a Transform plus a list of components. Objects are made and
// owned by the World (World::CreateObject, Instantiate, SceneLoadContext::CreateObject)
// and go away through World::Destroy.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // Layer number 0..31 (physics and camera masks).
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    World& world() const { return *m_world; }
    // The scene the object belongs to (a child always belongs to its root's scene).
    Scene& scene() const { return *m_scene; }
    // Unique in the world, never reused (handy for logs and as a map key).
    std::uint64_t id() const { return m_id; }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself, all parents active, its scene loaded and not being destroyed.
    bool activeInHierarchy() const;
    // Runs Awake/OnEnable or OnDisable on the components of the subtree whose state changes.
    // Deactivating stops the routines of those components.
    void SetActive(bool active);
    // World::Destroy was called on this object (or on one of its parents).
    bool destroyPending() const { return destroyPendingInHierarchy(); }

    // Creates and attaches a component. Awake/OnEnable run before this returns when the
    // object is active in the hierarchy; Start runs at the next start point.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component of type T (or derived from it) on this object, or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Objects not active in the
    // hierarchy are skipped unless includeInactive (the component's enabled flag is ignored).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        return nullptr;
    }

    std::size_t componentCount() const { return m_components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *m_components.at(index); }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, Scene& scene, std::uint64_t id, std::string name);

    void Attach(std::unique_ptr<Component> component);
    bool destroyPendingInHierarchy() const;
    // Pre-order walk; `visit` returns false to stop. Descends into inactive objects only
    // when includeInactive.
    template <class F> bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy())
            return true;
        if (!visit(*this))
            return false;
        for (std::size_t i = 0; i < m_transform.childCount(); ++i)
            if (!m_transform.GetChild(i).gameObject().VisitSubtree(includeInactive, visit))
                return false;
        return true;
    }

    World* m_world;
    Scene* m_scene;
    std::uint64_t m_id;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace engine
