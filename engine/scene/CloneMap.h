// Original -> copy lookup handed to components after World::Instantiate, so that a
// copied component can point at the copies of objects of the same copied tree
// (a bike pointing at its own wheels) instead of at the original's.
#pragma once

#include <type_traits>
#include <unordered_map>

namespace engine {

class Component;
class GameObject;
class Transform;

class CloneMap {
public:
    // The copy of `original` when it belongs to the copied tree, otherwise `original` itself.
    GameObject* Map(const GameObject* original) const;
    Transform* Map(const Transform* original) const;
    template <class T>
    requires std::is_base_of_v<Component, T> T* Map(const T* original) const {
        const Component* copy = MapComponent(original);
        return const_cast<T*>(dynamic_cast<const T*>(copy));
    }
    // Rewrites a pointer member in place: `Remap(m_wheel)`.
    template <class T> void Remap(T*& pointer) const { pointer = Map(static_cast<const T*>(pointer)); }

    void Add(const GameObject* original, GameObject* copy);
    void Add(const Component* original, Component* copy);

private:
    const Component* MapComponent(const Component* original) const;

    std::unordered_map<const GameObject*, GameObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

} // namespace engine
