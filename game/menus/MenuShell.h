// The game's menus as built from the layouts: the UI root with its camera, the menu chrome (top
// border, top bar, bottom bar), the toast, the frame-rate display, the splash, home, loading and
// exit screens, and a row for every section and popup. Screens that other parts of the game
// build later (the race screens) get rows without a widget, filled by
// GUIManager::SetSectionWidget; screens without behaviour of their own yet are plain fading
// panels.
#pragma once

#include "game/menus/MenuTypes.h"

#include <functional>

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

// The screens of the layers above the menus: a builder makes a screen's widget under the UI root
// (from its layout) and wires its buttons. Build uses it for that section's or popup's row
// instead of the placeholder. Register before the menu manager wakes; a later registration for
// the same value replaces the earlier one.
using ScreenBuilder = std::function<MenuWidget&(engine::GameObject& root)>;
void RegisterSection(SECTION section, ScreenBuilder build);
void RegisterPopup(POPUP popup, ScreenBuilder build);
// Forgets every registration (tests).
void ClearRegistrations();

} // namespace MenuShell
