// Puts the home screen into the menus. Call before the menu manager wakes.
#pragma once

void RegisterHomeScreens();
