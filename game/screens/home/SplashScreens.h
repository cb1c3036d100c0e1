// The splash screen, with the no-connection panel that stays over every screen after it,
// installed in the menu screen registry.
#pragma once

namespace SplashScreens {

// Installs the builder (before the menu manager wakes).
void Register();

} // namespace SplashScreens
