// Puts the account screens into the menus: the settings screen, the player card and its
// popups (save and restore, invite code, gift code, change name). Call before the menu manager
// wakes.
#pragma once

void RegisterAccountScreens();
