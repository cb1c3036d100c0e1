// The menu layouts built into the game (content/ui/layouts/<name>.json), by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace MenuLayouts {

// Every built-in layout's name ("hud", "toast", ...).
const std::vector<std::string>& Names();
// The JSON text of a layout; throws std::out_of_range naming an unknown layout.
std::string_view Text(const std::string& name);
// Builds the layout under `parent` and returns its root object. A layout that does not build is
// logged as an engine error and becomes an empty object of that name (the screen shows nothing).
// Labels whose whole text is "$Right" or "$Left" (filled by code) get that alignment for the
// current language and start empty.
engine::GameObject& Build(const std::string& name, engine::GameObject& parent);

} // namespace MenuLayouts
