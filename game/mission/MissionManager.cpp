#include "game/mission/MissionManager.h"

#include "game/analytics/ZorvanDebug.h"

void MissionManager::Awake() {
    Me = this;
}

void MissionManager::OnDestroy() {
    if (Me == this)
        Me = nullptr;
}

void MissionManager::MissionStarting() {
    m_started = true;
    ZorvanDebug::Log("Mission Starting: " + std::to_string(MissionUID));
}
