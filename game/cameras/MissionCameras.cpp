#include "game/cameras/MissionCameras.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/cameras/CamMissionIntro.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/CameraMath.h"
#include "game/cameras/SimpleColorCorrection.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <algorithm>

namespace {

// How far each follow anchor looks down at the bike, degrees (the bike sits a little below
// the middle of the picture).
constexpr float kNearPitch = 9.0f, kFarPitch = 10.0f, kStickPitch = 4.0f;

void SetPitch(engine::Transform* anchor, float pitch) {
    if (anchor)
        anchor->SetLocalRotation(CameraMath::FromEuler({pitch, 0.0f, 0.0f}));
}

// Keeps the follow camera on the race's player bike and the motion blur in step with the
// race (switched on at preparation by the graphics level, its amount by the speed).
class MissionCameraBinder : public engine::ComponentT<MissionCameraBinder> {
public:
    MissionCameraBinder(CamSmoothFollowRevised* follow, engine::MotionBlurEffect* blur)
        : m_follow(follow), m_blur(blur) {}

protected:
    void Update() override {
        MissionManager* manager = MissionManager::Me;
        if (!manager || !m_follow)
            return;
        if (manager->PlayerBike != m_bound) {
            m_bound = manager->PlayerBike;
            BindFollowCamera(*manager, *m_follow);
        }
        if (m_blur) {
            m_blur->enabled = manager->MotionBlurEnabled;
            m_blur->blurAmount = std::clamp(manager->MotionBlurAmount, 0.0f, 0.95f);
        }
    }

private:
    CamSmoothFollowRevised* m_follow;
    engine::MotionBlurEffect* m_blur;
    Bike* m_bound = nullptr;
};

engine::Camera& AddCamera(engine::GameObject& go) {
    auto& cam = go.AddComponent<engine::Camera>();
    cam.fieldOfView = 60.0f;
    cam.nearClipPlane = 0.2f;
    cam.farClipPlane = 2000.0f;
    cam.clearFlags = engine::CameraClearFlags::Skybox;
    return cam;
}

} // namespace

void BindFollowCamera(MissionManager& manager, CamSmoothFollowRevised& follow) {
    Bike* bike = manager.PlayerBike;
    follow.MyBike = bike;
    follow.Bikes = bike ? bike->transBikeObjects : nullptr;
    if (!bike)
        return;
    SetPitch(bike->CamNearOffset, kNearPitch);
    SetPitch(bike->CamFarOffset, kFarPitch);
    SetPitch(bike->CamStickOffset, kStickPitch);
    if (bike->CamNearOffset)
        follow.transform().SetPositionAndRotation(bike->CamNearOffset->position(),
                                                  bike->CamNearOffset->rotation());
}

MissionCameraRig CreateMissionCameras(engine::World& world, MissionManager& manager) {
    MissionCameraRig rig;
    rig.intro = &world.CreateObject("IntroCamera");
    world.DontDestroyOnLoad(rig.intro);
    AddCamera(*rig.intro);
    rig.intro->AddComponent<CamMissionIntro>();
    rig.intro->SetActive(false);

    rig.follow = &world.CreateObject("PlayerCamera");
    world.DontDestroyOnLoad(rig.follow);
    rig.follow->SetTag("MainCamera");
    engine::Camera& cam = AddCamera(*rig.follow);
    rig.followCamera = &rig.follow->AddComponent<CamSmoothFollowRevised>();
    rig.followCamera->Cam = &cam;
    // This game's framing: a small shift towards the inside of a turn (0.8 m at 40 degrees of
    // lean) and a roll of a fifth to a third of the lean, so that the bike stays in the
    // middle of the picture and the horizon reads at full lean.
    rig.followCamera->OffsetMove = 0.02f;
    rig.followCamera->curvZRot = engine::AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 0.4f);
    // A touch of warmth over the whole race picture.
    rig.follow->AddComponent<SimpleColorCorrection>().ColorCorrection = {1.0f, 0.98f, 0.95f, 1.0f};
    // Speed blurs the edges of the view from the medium graphics level on.
    auto rush = std::make_shared<engine::RadialBlurEffect>();
    rush->minQualityLevel = 2;
    rush->center = {0.5f, 0.45f};
    rush->clearRadius = 0.28f;
    cam.effects.push_back(rush);
    rig.followCamera->SpeedBlur = rush.get();
    auto blur = std::make_shared<engine::MotionBlurEffect>();
    blur->enabled = false;
    blur->minQualityLevel = 3;
    cam.effects.push_back(blur);
    rig.motionBlur = blur.get();
    rig.follow->SetActive(false);

    engine::GameObject& binder = world.CreateObject("MissionCameraBinder");
    world.DontDestroyOnLoad(&binder);
    binder.AddComponent<MissionCameraBinder>(rig.followCamera, rig.motionBlur);

    manager.IntroCamera = rig.intro;
    manager.PlayerCamera = rig.follow;
    return rig;
}
