/*
 * Forwards object creation to the world with the loading scene filled in, and queues steps that
 * SceneManager::Work later runs by index from the same list.
 */
#include "engine/scene/SceneLoadContext.h"

#include "engine/scene/World.h"

namespace engine {

GameObject& SceneLoadContext::CreateObject(std::string name, GameObject* parent) {
    return m_world.CreateObjectIn(m_scene, std::move(name), parent);
}

GameObject& SceneLoadContext::Instantiate(const GameObject& original, GameObject* parent) {
    return m_world.InstantiateIn(m_scene, original, parent);
}

void SceneLoadContext::AddStep(std::function<void()> step) {
    m_steps.push_back(std::move(step));
}

} // namespace engine
