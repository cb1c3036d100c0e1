/*
 * Implements layer checks, activity state and component attachment for scene objects. Whether an
 * object counts as active is worked out on demand by walking the parent chain, not cached, so
 * SetActive compares the answer before and after its change to decide whether the world must sync
 * the subtree.
 */
#include "engine/scene/GameObject.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::uint64_t id, std::string name)
    : m_world(&world), m_scene(&scene), m_id(id), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("GameObject::SetLayer: layer " + std::to_string(layer) + " of '" + m_name +
                                "' is outside 0..31");
    m_layer = layer;
}

bool GameObject::activeInHierarchy() const {
    const GameObject* g = this;
    for (;;) {
        if (!g->m_activeSelf || g->m_destroyPending)
            return false;
        const Transform* parent = g->m_transform.parent();
        if (!parent)
            return g->m_scene->isLoaded();
        g = &parent->gameObject();
    }
}

bool GameObject::destroyPendingInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (t->gameObject().m_destroyPending)
            return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf)
        return;
    // Under an inactive parent both answers are false, so only the flag is stored and no component
    // is synced.
    const bool before = activeInHierarchy();
    m_activeSelf = active;
    if (activeInHierarchy() != before)
        m_world->SyncSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before Register and Sync, since attaching can run Awake, which may ask
    // for its object.
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_world->Register(c);
    m_world->Sync(c);
}

} // namespace engine
