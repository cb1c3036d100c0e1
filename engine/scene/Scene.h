// One scene of a World: a name and the root objects that belong to it. Made by the
// SceneManager; objects of a scene that is still loading are not active in the hierarchy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // true once the scene has been activated (its objects live); false while it loads.
    bool isLoaded() const { return m_loaded; }
    // Unique per world, never reused.
    std::uint64_t handle() const { return m_handle; }
    // Root objects of the scene, in creation order (objects waiting for destruction included).
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const;

private:
    friend class SceneManager;
    Scene(World& world, std::string name, std::uint64_t handle)
        : m_world(world), m_name(std::move(name)), m_handle(handle) {}

    World& m_world;
    std::string m_name;
    std::uint64_t m_handle;
    bool m_loaded = false;
};

} // namespace engine
