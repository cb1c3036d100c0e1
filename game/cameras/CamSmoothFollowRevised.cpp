#include "game/cameras/CamSmoothFollowRevised.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/cameras/CameraMath.h"
#include "game/ride/Bike.h"
#include "game/settings/GameSettings.h"
#include "game/state/GameState.h"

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
    Place(engine::Time::deltaTime());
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
    anchor->SetLocalPosition(local);
    Offset = local;
    const glm::vec3 w = anchor->position();
    // A fixed height over the bike whatever the anchor's world height (the bike pitches).
    const glm::vec3 position(w.x, bike.position().y + Offset.y, w.z);
    const float roll = a * Clamp01(ZRotDeviation * curvZRot.Evaluate(std::fabs(a) / RotSat));
    cam.SetPositionAndRotation(
        position, CameraMath::FromEuler({euler.x, yaw, CameraMath::StepAngle(euler.z, roll, k)}));
}
