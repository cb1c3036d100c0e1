// The mission ending, the level-up popup and the controls tutorial, put into the menus when they
// are built, and the request layer's messages wired to those menus.
#pragma once

class GUIManager;
namespace engine {
class GameObject;
}

namespace MissionEndingScreens {

// Adds the builder to the menu shell (once).
void Register();
// What the builder does: the screens under `root`, in their rows; the request messages wired.
void Build(GUIManager& gui, engine::GameObject& root);

} // namespace MissionEndingScreens
