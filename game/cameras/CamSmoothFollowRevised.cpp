/*
 * Keeps a camera on a bike each frame, then adds speed effects on top. LateUpdate first sets the
 * pose from an anchor on the bike, shifted sideways by the bike's lean, then widens the field of
 * view, raises the blur and shakes the position. The chosen CameraPos selects the anchor, except
 * that a mission ending with a finish anchor overrides it.
 */
#include "game/cameras/CamSmoothFollowRevised.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/cameras/CameraMath.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/settings/GameSettings.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <cmath>

using CameraMath::Clamp01;

void CamSmoothFollowRevised::Awake() {
    if (!Cam)
        Cam = GetComponent<engine::Camera>();
}

void CamSmoothFollowRevised::OnEnable() {
    // Without the settings registry (a bare race) the position stays as it is.
    if (GameSettings::Me)
        ApplySetting(static_cast<int>(GameSettings::StateValue("CameraPos")));
}

void CamSmoothFollowRevised::ApplySetting(int state) {
    // An out-of-range state is ignored, so the current position stays.
    if (state >= 0 && state <= 2)
        CameraPos = static_cast<CamPos>(state);
}

void CamSmoothFollowRevised::NextCameraPos() {
    CameraPos = static_cast<CamPos>((static_cast<int>(CameraPos) + 1) % 3);
}

float CamSmoothFollowRevised::Lean() const {
    if (!Bikes)
        return 0.0f;
    return CameraMath::SignedLean(CameraMath::ToEuler(Bikes->localRotation()).z);
}

void CamSmoothFollowRevised::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // Place must run first: it assigns the position outright, so the shake added afterwards is
    // overwritten next frame instead of building up.
    Place(dt);
    SenseOfSpeed(dt);
}

void CamSmoothFollowRevised::SenseOfSpeed(float dt) {
    const BikeController* c = MyBike ? MyBike->BikeControl : nullptr;
    if (!c || !Cam)
        return;
    const float speed = std::max(c->SpeedKMH, 0.0f);
    const bool finish = GameState::GameMode == Game_MODE::MissionEnding;
    const float wanted = BaseFieldOfView + (finish ? 0.0f : SpeedFieldOfView * Clamp01(speed / FullFovSpeed));
    // Closes a share of the remaining gap: at dt 0.02 that is 4%. The clamp stops a long frame
    // from overshooting the wanted value.
    Cam->fieldOfView += Clamp01(2.0f * dt) * (wanted - Cam->fieldOfView);
    if (SpeedBlur) {
        const float rush = finish ? 0.0f : Clamp01((speed - SpeedBlurFrom) / (SpeedBlurFull - SpeedBlurFrom));
        SpeedBlur->strength += Clamp01(3.0f * dt) * (SpeedBlurStrength * rush - SpeedBlur->strength);
    }
    // The Stick view still gets the field of view and blur, but no shake.
    if (finish || CameraPos == CamPos::Stick)
        return;
    // Two incommensurate waves: a shake that never repeats visibly and uses no random numbers.
    const float top = std::max(c->MyBikeIGDB.MaxSpeed, 1.0f);
    // The top-speed part starts at 85% of MaxSpeed: with a maximum of 200 it is zero up to 170,
    // half at 185 and full from 200. Off the road, a second part grows until 100 km/h and adds to
    // it.
    const float amount = TopSpeedShake * Clamp01((speed - 0.85f * top) / (0.15f * top)) +
                         (c->OnRoad ? 0.0f : RoughShake * Clamp01(speed / 100.0f));
    if (amount <= 0.0f)
        return;
    const float t = static_cast<float>(engine::Time::time());
    engine::Transform& cam = transform();
    cam.SetPosition(cam.position() + cam.up() * (amount * std::sin(t * 41.0f)) +
                    cam.right() * (amount * 0.6f * std::sin(t * 29.0f + 1.3f)));
}

void CamSmoothFollowRevised::Place(float dt) {
    if (!MyBike)
        return;
    engine::Transform& cam = transform();
    engine::Transform& bike = MyBike->transform();
    const float a = Lean();
    OffsetX = OffsetMove * a;

    if (GameState::GameMode == Game_MODE::MissionEnding && MyBike->CamFinishOffset) {
        engine::Transform& finish = *MyBike->CamFinishOffset;
        glm::vec3 p = finish.localPosition();
        p.x = OffsetX + OffsetEnding;
        finish.SetLocalPosition(p);
        cam.SetPositionAndRotation(finish.position(), finish.rotation());
        return;
    }

    // Pitch is carried over from the camera's present rotation and yaw is copied from the bike at
    // once; only roll is eased, by the fraction k.
    const glm::vec3 euler = CameraMath::ToEuler(cam.rotation());
    const float yaw = CameraMath::ToEuler(bike.rotation()).y;
    const float k = Clamp01(RotSpeed * dt);
    if (CameraPos == CamPos::Stick) {
        if (!MyBike->CamStickOffset)
            return;
        cam.SetPositionAndRotation(
            MyBike->CamStickOffset->position(),
            CameraMath::FromEuler({euler.x, yaw, CameraMath::StepAngle(euler.z, a, k)}));
        return;
    }
    engine::Transform* anchor = CameraPos == CamPos::Near ? MyBike->CamNearOffset : MyBike->CamFarOffset;
    if (!anchor)
        return;
    glm::vec3 local = anchor->localPosition();
    local.x = OffsetX;
    // Must precede the world position read below, which then includes the lean shift.
    anchor->SetLocalPosition(local);
    Offset = local;
    const glm::vec3 w = anchor->position();
    // A fixed height over the bike whatever the anchor's world height (the bike pitches).
    const glm::vec3 position(w.x, bike.position().y + Offset.y, w.z);
    // The clamped factor keeps the roll between zero and the bike's own lean: a lean of 30 with a
    // factor of 0.4 gives 12.
    const float roll = a * Clamp01(ZRotDeviation * curvZRot.Evaluate(std::fabs(a) / RotSat));
    cam.SetPositionAndRotation(
        position, CameraMath::FromEuler({euler.x, yaw, CameraMath::StepAngle(euler.z, roll, k)}));
}
