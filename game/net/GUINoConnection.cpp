/*
 * Counts the panel's remaining time down and turns game time into a number of lit bars for the
 * menus to read.
 */
#include "game/net/GUINoConnection.h"

#include <cmath>

void GUINoConnection::Show() {
    m_shown = true;
    Timer = MaxEnabledTime;
}

void GUINoConnection::Hide() {
    m_shown = false;
}

void GUINoConnection::Update() {
    Step(engine::Time::deltaTime(), engine::Time::time());
}

void GUINoConnection::Step(float dt, double gameTime) {
    if (!m_shown)
        return;
    Timer -= dt;
    if (Timer < 0)
        Hide(); // this frame's animation still runs
    const auto n = static_cast<long long>(Antennas.size());
    // With 4 bars and Interval 1, time 6.5 gives 6 % 5 = 1 lit bar.
    const long long k = Interval > 0 ? static_cast<long long>(std::floor(gameTime / Interval)) % (n + 1) : n;
    for (long long i = 0; i < n; ++i)
        Antennas[static_cast<std::size_t>(i)] = i < k;
}
