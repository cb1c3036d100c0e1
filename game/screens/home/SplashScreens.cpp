#include "game/screens/home/SplashScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuShell.h"
#include "game/screens/home/WidgetNoConnection.h"
#include "game/screens/home/WidgetSplashScreen.h"

namespace SplashScreens {

void Register() {
    MenuShell::AddScreens(&Build);
}

void Build(GUIManager& gui, engine::GameObject& root) {
    auto& splash = MenuLayouts::Build("splash", root).AddComponent<WidgetSplashScreen>();
    MenuShell::SetSection(gui, SECTION::SplashScreen, splash);
    MenuLayouts::Build("noconnection", root).AddComponent<WidgetNoConnection>();
}

} // namespace SplashScreens
