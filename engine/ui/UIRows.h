// Repeated rows made from one template object: copies placed beside the template under its
// parent, each with its own click handlers. A plain copy of a button keeps the template's
// handlers, which point at the template's own objects, so the copies' buttons start with none
// here and are bound per copy.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

namespace UIRows {

// `count` copies of `sample`, copy i at the sample's local position + i * `step`, scale 1,
// active; the sample itself is deactivated. Every button below a copy has no click handler
// until `bind(copy, i)` (when given) adds its own.
std::vector<GameObject*> Make(GameObject& sample, int count, const glm::vec3& step,
                              const std::function<void(GameObject& row, int index)>& bind = {});

// Makes `fn` the only click handler of the button named `name` below `row` (the row itself
// included); false when there is no such button.
bool Bind(GameObject& row, std::string_view name, std::function<void()> fn);

} // namespace UIRows

} // namespace engine
