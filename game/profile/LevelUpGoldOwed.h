// Gold a level-up has earned and the level-up popup has not paid yet. It is kept in the device
// preferences, enciphered like the profile, so that a restart from the ending, a quit before the
// garage or a crash never loses it; every level-up adds to it and the popup pays it all at once.
// The caller flushes the preferences together with the profile change that goes with it, so that
// the two are written in one atomic save.
#pragma once

class LevelUpGoldOwed {
public:
    static constexpr const char* PrefKey = "LevelUpGold";

    // The amount owed (0 when none, or when the stored value is unreadable: that is logged).
    static int Get();
    // Adds `gold` (ignored unless positive) to what is owed.
    static void Add(int gold);
    // Sets what is owed back to 0 and returns what was owed.
    static int Take();
};
