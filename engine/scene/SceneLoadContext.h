// Handed to a scene builder: creates the loading scene's objects and splits the rest of
// the work into steps that the loader runs one per frame, so a heavy scene loads over
// several frames. Objects made here stay dormant (no Awake) until the scene activates.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Scene;
class World;

class SceneLoadContext {
public:
    SceneLoadContext(World& world, Scene& scene) : m_world(world), m_scene(scene) {}

    World& world() const { return m_world; }
    Scene& scene() const { return m_scene; }
    // A new object in the loading scene (as a root, or under `parent`).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` in the loading scene (see World::Instantiate).
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Work for a later frame; steps run in the order added, one per frame. A step may add
    // further steps.
    void AddStep(std::function<void()> step);

private:
    friend class SceneManager;
    World& m_world;
    Scene& m_scene;
    std::vector<std::function<void()>> m_steps;
};

} // namespace engine
