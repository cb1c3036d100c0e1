/*
 * Stores one builder that makes two layouts under the same root. Only the splash widget is
 * returned as the section; the no-connection panel is built beside it and left to itself.
 */
#include "game/screens/home/SplashScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/home/WidgetNoConnection.h"
#include "game/screens/home/WidgetSplashScreen.h"

namespace SplashScreens {

void Register() {
    MenuScreens::SetSection(SECTION::SplashScreen, [](engine::GameObject& root) -> MenuWidget* {
        auto& splash = MenuLayouts::Build("splash", root).AddComponent<WidgetSplashScreen>();
        MenuLayouts::Build("noconnection", root).AddComponent<WidgetNoConnection>();
        return &splash;
    });
}

} // namespace SplashScreens
