// The menu screens of every family, registered with the menu shell before the menus are built.
#pragma once

void RegisterGameScreens();
