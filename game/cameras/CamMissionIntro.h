// The race's intro camera: follows the track's animated intro anchor until the animation
// ends, then starts the race's start sequence and circles the grid slowly while it runs.
// Each frame it also brings the player camera to where it is, so the follow camera starts
// where the intro ended.
//
// Metres, seconds of game time; Angle in radians.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class CamMissionIntro : public engine::ComponentT<CamMissionIntro> {
public:
    float Height = 2.0f;  // orbit height above the target after the animation
    float Distant = 5.0f; // orbit radius
    float Angle = 0.0f;   // orbit angle, radians
    glm::vec3 TargetPos{0.0f};
    float StaticSpeed = 0.05f; // orbit speed, radians per second
    float AnimTimeEnd = 0.0f;  // game time at which the animation ends
    // Take the target, angle and length the race preparation left in the mission manager
    // each time the camera is switched on.
    bool InitializeFromMission = true;

    // angle in degrees; animTimeEnd in seconds from now.
    void Initialize(const glm::vec3& targetPos, float angle, float animTimeEnd);
    // One frame of `deltaSeconds` at game time `now`.
    void Step(double now, float deltaSeconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool m_startAsked = false;
};
