// Puts the garage screens into the menus: the shop and garage showcase, the early-unlock
// popup, and the upgrade containers on Home's upgrade tab. Call after the home screens are
// registered and before the menu manager wakes.
#pragma once

void RegisterGarageScreens();
