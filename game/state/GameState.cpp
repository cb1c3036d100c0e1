/*
 * Forwards the clock calls to GameClock; the returned reference writes through to it.
 */
#include "game/state/GameState.h"

#include "game/core/GameClock.h"

int GameState::CurrentTimeRough() {
    return GameClock::CurrentTimeRough();
}

int& GameState::ServerClientTimeDifference() {
    return GameClock::ServerClientTimeDifference;
}
