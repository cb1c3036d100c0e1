// The splash screen and the no-connection panel, put into the menus when they are built.
#pragma once

class GUIManager;
namespace engine {
class GameObject;
}

namespace SplashScreens {

void Register();
void Build(GUIManager& gui, engine::GameObject& root);

} // namespace SplashScreens
