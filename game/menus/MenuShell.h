// The game's menus as built from the layouts: the UI root with its camera, the menu chrome (top
// border, top bar, bottom bar), the toast, the frame-rate display, the splash, home, loading and
// exit screens, and a row for every section and popup. A screen installed in MenuScreens (by
// the screen families above the menus) takes its section's or popup's place. Screens that other
// parts of the game build later (the race screens) get rows without a widget, filled by
// GUIManager::SetSectionWidget; the other screens nobody installed are plain fading panels.
#pragma once

class GUIManager;
class MenuWidget;

namespace engine {
class GameObject;
}

namespace MenuShell {

void Build(GUIManager& gui);
// The UI root of the manager, made when missing (a root object "UI Root" with a child
// "UICamera"), returned.
engine::GameObject& EnsureRoot(GUIManager& gui);
// A widget that starts hidden and inactive: its next show animates and applies its data.
void StartHidden(MenuWidget& widget);

} // namespace MenuShell
