// The race screens: the mission-starting screen, the HUD (odometer, lap time, ranking, radar,
// distance tags, bike names, bonus messages, mission indicator) and the pause screen.
#pragma once

namespace engine {
class World;
}

// Builds the race screens (mission starting, HUD, pause) for the race in `world` and binds them to
// MissionManager::Me.
void BuildRaceHud(engine::World& world);
