// The registry of the menu screens. The screen families (game/screens) and the composition root
// sit above the menu framework: they install a builder for each section and popup they own,
// before the menu manager wakes, and MenuShell builds that screen in place of its placeholder
// (the "screen" or "popup" frame). Sections and popups with nothing installed keep the shell's
// own screens.
#pragma once

#include "game/state/MenuTypes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class MenuWidget;

namespace engine {
class GameObject;
}

namespace MenuScreens {

// Builds a screen under the UI root and returns its widget (or nullptr: a row without a widget,
// filled later with GUIManager::SetSectionWidget). The widget's own buttons are its builder's to
// wire, its close and cancel buttons included.
using Builder = std::function<MenuWidget*(engine::GameObject& root)>;

// One screen for `section`. A later call for the same section replaces the earlier one.
void SetSection(SECTION section, Builder build);
// One screen shared by several sections (built once, the same widget in each row).
void SetSections(std::initializer_list<SECTION> sections, Builder build);
void SetPopup(POPUP popup, Builder build);
// A screen in no table, above the popups (the ad waiting screen): built with the others, in the
// order added, and hidden until it shows itself. A later call with the same name replaces it.
void SetOverlay(const std::string& name, Builder build);

// The installed builder, or nullptr.
const Builder* SectionBuilder(SECTION section);
const Builder* PopupBuilder(POPUP popup);
// The installed overlay builders, in the order added.
std::vector<const Builder*> OverlayBuilders();
// Forgets every builder (tests, a fresh start).
void Clear();

} // namespace MenuScreens
