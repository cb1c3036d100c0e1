/*
 * Stores a builder that makes the home layout under the given root and adds WidgetHome as its
 * widget.
 */
#include "game/screens/home/HomeScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/home/WidgetHome.h"

void RegisterHomeScreens() {
    MenuScreens::SetSection(SECTION::Home, [](engine::GameObject& root) -> MenuWidget* {
        return &MenuLayouts::Build("home", root).AddComponent<WidgetHome>();
    });
}
