// Finding the named parts of a screen built from a layout: the first object of that name below
// `root` (depth first, inactive objects included), and a component on it.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace MenuFind {

inline engine::GameObject* Child(const engine::GameObject& root, std::string_view name) {
    const engine::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i).gameObject();
        if (child.name() == name)
            return &child;
    }
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (engine::GameObject* found = Child(t.GetChild(i).gameObject(), name))
            return found;
    return nullptr;
}

template <class T> T* Get(const engine::GameObject& root, std::string_view name) {
    engine::GameObject* child = Child(root, name);
    return child ? child->GetComponent<T>() : nullptr;
}

} // namespace MenuFind
