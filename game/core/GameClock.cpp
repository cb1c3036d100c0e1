/*
 * Turns elapsed seconds, from the installed source or from a steady clock when none is set, into
 * whole game-clock seconds.
 */
#include "game/core/GameClock.h"

#include <chrono>
#include <cmath>

namespace {
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}
double WallSecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int GameClock::CurrentTimeRough() {
    double t = Source() ? Source()() : WallSecondsSinceStart();
    // With t = 12.9 and a difference of 5, this gives 12 - 5 = 7.
    return static_cast<int>(std::trunc(t)) - ServerClientTimeDifference;
}

void GameClock::SetUnscaledTimeSource(std::function<double()> source) {
    Source() = std::move(source);
}
