/*
 * Builds list rows by cloning a sample object and wires up their buttons. Make() creates and
 * places all copies while they are inactive, empties their click handlers, then binds and
 * activates them one by one. Bind() is meant for use inside that callback or later, and finds its
 * button by object name.
 */
#include "engine/ui/UIRows.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"

#include <string>
#include <utility>

namespace engine::UIRows {

namespace {

void ClearClicks(GameObject& object) {
    if (auto* button = object.GetComponent<UIButton>())
        button->onClick.clear();
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        ClearClicks(t.GetChild(i).gameObject());
}

// Depth first, parent before children; the first object with the name wins, even if it carries no
// button, in which case Bind() returns false.
GameObject* Named(GameObject& root, std::string_view name) {
    if (root.name() == name)
        return &root;
    Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (GameObject* found = Named(t.GetChild(i).gameObject(), name))
            return found;
    return nullptr;
}

} // namespace

// With a count of zero or less the result is empty, but the sample is still switched off.
std::vector<GameObject*> Make(GameObject& sample, int count, const glm::vec3& step,
                              const std::function<void(GameObject& row, int index)>& bind) {
    std::vector<GameObject*> rows;
    GameObject* parent = sample.transform().parent() ? &sample.transform().parent()->gameObject() : nullptr;
    const glm::vec3 origin = sample.transform().localPosition();
    // Copies start inactive so that their components wake only once they are bound.
    sample.SetActive(false);
    for (int i = 0; i < count; ++i) {
        GameObject& copy = sample.world().Instantiate(sample, parent);
        copy.SetName(sample.name() + " " + std::to_string(i));
        // With the sample at y = 100 and a step of -50, copies 0, 1 and 2 land at 100, 50 and 0.
        copy.transform().SetLocalPosition(origin + step * static_cast<float>(i));
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        ClearClicks(copy);
        rows.push_back(&copy);
    }
    // A second loop, so every copy exists and is placed before the first callback runs.
    for (int i = 0; i < count; ++i) {
        if (bind)
            bind(*rows[static_cast<std::size_t>(i)], i);
        rows[static_cast<std::size_t>(i)]->SetActive(true);
    }
    return rows;
}

bool Bind(GameObject& row, std::string_view name, std::function<void()> fn) {
    GameObject* object = Named(row, name);
    auto* button = object ? object->GetComponent<UIButton>() : nullptr;
    if (!button)
        return false;
    button->onClick.clear();
    button->onClick.push_back(std::move(fn));
    return true;
}

} // namespace engine::UIRows
