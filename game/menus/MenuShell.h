// The game's menus as built from the layouts: the UI root with its camera, the menu chrome (top
// border, top bar, bottom bar), the toast, the frame-rate display, the splash, home, loading and
// exit screens, and a row for every section and popup. Screens that other parts of the game
// build later (the race screens) get rows without a widget, filled by
// GUIManager::SetSectionWidget; screens without behaviour of their own yet are plain fading
// panels.
#pragma once

#include "game/menus/MenuTypes.h"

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

// The screens of the tiers above the menu framework. Each builder added here runs at the end of
// Build, before the first switch, with the manager and the UI root, and puts its widgets into
// the rows with SetSection and SetPopup. Adding a builder twice adds it once.
using ScreenBuilder = void (*)(GUIManager& gui, engine::GameObject& root);
void AddScreens(ScreenBuilder builder);
void ClearScreens();
// Puts `widget` into the rows of `section` (or `popup`), in place of the frame the shell built
// there, which goes away.
void SetSection(GUIManager& gui, SECTION section, MenuWidget& widget);
void SetPopup(GUIManager& gui, POPUP popup, MenuWidget& widget);

} // namespace MenuShell
