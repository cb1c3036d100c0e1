// Puts the mission screens into the menus: mission selection, the loading screen and the
// mission-type popup. Call before the menu manager wakes.
#pragma once

void RegisterMissionScreens();
