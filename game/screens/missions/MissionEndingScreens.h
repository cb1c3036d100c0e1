// The mission ending (with the first race's controls tutorial beside it) and the level-up popup,
// installed in the menu screen registry, and the request layer's messages wired to the menus.
#pragma once

class GUIManager;
namespace engine {
class GameObject;
}

namespace MissionEndingScreens {

// Installs the builders (before the menu manager wakes).
void Register();
// Builds the ending, the tutorial and the level-up popup under `root` and puts them into the
// rows of a menu manager that is already running (the race tools' own manager).
void BuildInto(GUIManager& gui, engine::GameObject& root);

} // namespace MissionEndingScreens
