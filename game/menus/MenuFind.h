// Finding the named parts of a screen built from a layout: the first object of that name below
// `root` (depth first, inactive objects included), a component on it, and a button's click handler.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIButton.h"

#include <functional>
#include <string_view>
#include <utility>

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

// Adds `fn` to the click handlers of the button named `name`; false when there is no such button.
inline bool OnClick(const engine::GameObject& root, std::string_view name, std::function<void()> fn) {
    auto* button = Get<engine::UIButton>(root, name);
    if (button)
        button->onClick.push_back(std::move(fn));
    return button != nullptr;
}

} // namespace MenuFind
