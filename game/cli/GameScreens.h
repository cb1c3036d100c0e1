// The composition of the menus: every screen family registers its screens with the menu shell
// before a menu manager is made.
#pragma once

void InstallGameScreens();
