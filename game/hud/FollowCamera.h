// The camera of the race's follow camera object (MissionManager::PlayerCamera), or nullptr.
#pragma once

namespace engine {
class Camera;
}

namespace FollowCamera {
engine::Camera* Get();
}
