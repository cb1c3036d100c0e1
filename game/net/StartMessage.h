// Messages shown by the host as native dialogs at start: forced and
// optional upgrades, and a locked account.
#pragma once

enum class START_MSG { ForceUpgrade = 0, OptionalUpgrade = 1, Locked = 2 };

class StartMessage {
public:
    static void Show(START_MSG msg);
};
