// The request layer's messages reaching the player: its toasts, its back action, the reward
// sound, the support-message marker and the ending's doubled-reward marker, through the menus.
#pragma once

namespace NetMessages {

// Sets every NetUI hook; each does nothing while the menus are gone.
void Install();

} // namespace NetMessages
