/*
 * Splits the intro at one stored end time: before it the camera copies an animated anchor, after
 * it the position comes from an orbit around TargetPos. OnEnable loads the shot through
 * Initialize, which also clears the flag that limits StartMission to one call; Update feeds the
 * clock to Step.
 */
#include "game/cameras/CamMissionIntro.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"

#include <cmath>

void CamMissionIntro::Initialize(const glm::vec3& targetPos, float angle, float animTimeEnd) {
    TargetPos = targetPos;
    Angle = angle * 0.0175f;
    AnimTimeEnd = static_cast<float>(engine::Time::time()) + animTimeEnd;
    m_startAsked = false;
}

void CamMissionIntro::OnEnable() {
    const MissionManager* mission = MissionManager::Me;
    // With no intro running, the old end time and flag stay, so a camera switched on again does
    // not ask for a second start.
    if (InitializeFromMission && mission && mission->IntroRunning)
        Initialize(mission->IntroTargetPoint, mission->IntroAngle, mission->IntroLength);
}

void CamMissionIntro::Update() {
    Step(engine::Time::time(), engine::Time::deltaTime());
}

void CamMissionIntro::Step(double now, float dt) {
    engine::Transform& t = transform();
    if (now < AnimTimeEnd) {
        if (MissionAssets::Me && MissionAssets::Me->tranCamStartAnim)
            t.SetPositionAndRotation(MissionAssets::Me->tranCamStartAnim->position(),
                                     MissionAssets::Me->tranCamStartAnim->rotation());
    } else {
        // The start sequence switches this camera off in its first step; the flag keeps a
        // camera that stays on (no mission manager to switch it) from restarting it.
        if (!m_startAsked) {
            m_startAsked = true;
            MissionManager::StartMission();
        }
        Angle += dt * StaticSpeed;
        t.SetPosition(TargetPos + glm::vec3(Distant * std::sin(Angle), Height, Distant * std::cos(Angle)));
        t.LookAt(TargetPos);
    }
    // Runs in both phases and after the move, so the player camera gets this frame's position; its
    // rotation is left alone.
    if (MissionManager::Me && MissionManager::Me->PlayerCamera)
        MissionManager::Me->PlayerCamera->transform().SetPosition(t.position());
}
