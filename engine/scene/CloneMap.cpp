/*
 * Finds the copy registered for an original object or component. An original that was never added
 * comes back unchanged, so references leading out of the copied tree stay valid.
 */
#include "engine/scene/CloneMap.h"

#include "engine/scene/GameObject.h"

namespace engine {

GameObject* CloneMap::Map(const GameObject* original) const {
    auto it = m_objects.find(original);
    return it != m_objects.end() ? it->second : const_cast<GameObject*>(original);
}

Transform* CloneMap::Map(const Transform* original) const {
    if (!original)
        return nullptr;
    // Transforms have no table of their own; they are found through their object.
    return &Map(&original->gameObject())->transform();
}

const Component* CloneMap::MapComponent(const Component* original) const {
    auto it = m_components.find(original);
    return it != m_components.end() ? it->second : original;
}

void CloneMap::Add(const GameObject* original, GameObject* copy) {
    m_objects[original] = copy;
}
void CloneMap::Add(const Component* original, Component* copy) {
    m_components[original] = copy;
}

} // namespace engine
