/*
 * Finds a scene's roots by filtering the world's whole object list on each call, so rootCount
 * costs a full scan too.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_world.m_objects)
        if (&o->scene() == this && !o->transform().parent())
            roots.push_back(o.get());
    return roots;
}

std::size_t Scene::rootCount() const {
    return GetRootGameObjects().size();
}

} // namespace engine
