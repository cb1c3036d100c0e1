// The game clock: whole seconds since 1 January 2016 on the server's clock.
// GameManager::CurrentTimeRough reads it; the server-time sync writes the
// difference. Kept apart from GameManager so that the profile and the
// database can read the clock without depending on game flow.
#pragma once

#include <functional>

class GameClock {
public:
    // Whole seconds of unscaled time since the app started, truncated,
    // minus ServerClientTimeDifference.
    static int CurrentTimeRough();

    // Seconds (unscaled) since the app started; the engine installs its clock here.
    static void SetUnscaledTimeSource(std::function<double()> source);

    static inline int ServerClientTimeDifference = 0;
};
