// Puts the reward screens into the menus: the gold shop, the refill popup and the free-gold
// popup. Call before the menu manager wakes.
#pragma once

void RegisterRewardScreens();
