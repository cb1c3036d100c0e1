// The race's two cameras, for races that are watched (a window, screenshots): the intro
// camera (CamMissionIntro) and the player's follow camera (CamSmoothFollowRevised, with
// colour correction and the motion blur the highest graphics level switches on). They are
// persistent objects handed to the mission manager as IntroCamera and PlayerCamera, so the
// preparation and the start sequence switch them as the race goes; a small binder keeps
// the follow camera on the player's bike whenever the race places a new field.
//
// Races nobody watches (headless results) create none of this and stay as they are.
#pragma once

namespace engine {
class Camera;
class GameObject;
class MotionBlurEffect;
class World;
} // namespace engine
class CamSmoothFollowRevised;
class MissionManager;

struct MissionCameraRig {
    engine::GameObject* intro = nullptr;
    engine::GameObject* follow = nullptr;
    CamSmoothFollowRevised* followCamera = nullptr;
    engine::MotionBlurEffect* motionBlur = nullptr;
};

// Creates the cameras (inactive until the race switches them on) and gives them to
// `manager`. Call before the race is prepared.
MissionCameraRig CreateMissionCameras(engine::World& world, MissionManager& manager);

// Points the follow camera at `manager`'s player bike now (the binder does this by itself
// each frame the player bike changes): the bike, its model holder, the anchors' downward
// look, and the camera at the near anchor.
void BindFollowCamera(MissionManager& manager, CamSmoothFollowRevised& follow);
