/*
 * Looks the camera up afresh on every call and keeps no pointer; callers that store the result
 * must handle nullptr.
 */
#include "game/hud/FollowCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/mission/MissionManager.h"

namespace FollowCamera {

engine::Camera* Get() {
    if (!MissionManager::Me || !MissionManager::Me->PlayerCamera)
        return nullptr;
    return MissionManager::Me->PlayerCamera->GetComponentInChildren<engine::Camera>(true);
}

} // namespace FollowCamera
