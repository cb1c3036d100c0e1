/*
 * Runs the showcase camera frame by frame: Update passes game time and frame time to Step, which
 * first settles height and sideways framing by menu section, then moves an anchor round the target
 * and lets the camera glide after it. Start measures the orbit radius from the two transforms, so
 * both have to be set before it runs. ChangeState stamps _Timer, from which Step reads how far the
 * glide has come.
 */
#include "game/cameras/MainBaseCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/cameras/CameraMath.h"

#include <algorithm>
#include <cmath>

using CameraMath::Clamp01;

namespace {

// The clamp keeps a long frame from overshooting: at rate 20 and 0.1 s the share would be 2, is
// cut to 1, and the value lands on the goal.
float Towards(float value, float goal, float rate, float dt) {
    return value + Clamp01(rate * dt) * (goal - value);
}

} // namespace

void MainBaseCamera::Start() {
    if (PromoTransform && PromoTarget)
        PromoCamDist = glm::distance(PromoTransform->position(), PromoTarget->position());
    if (!Cam)
        Cam = GetComponent<engine::Camera>();
    OffsetX = Offset.x;
}

void MainBaseCamera::ChangeState() {
    _Timer = static_cast<float>(engine::Time::time());
}

SECTION MainBaseCamera::CurrentSection() const {
    if (MenuSection)
        if (const std::optional<SECTION> section = MenuSection())
            return *section;
    return StandaloneSection;
}

void MainBaseCamera::Update() {
    Step(engine::Time::time(), engine::Time::deltaTime());
}

void MainBaseCamera::Step(double now, float dt) {
    const SECTION section = CurrentSection();
    if (section == SECTION::None)
        return;
    // 1. Framing by section.
    if (section == SECTION::Garage || section == SECTION::BikeShop) {
        PromoHeight = Towards(PromoHeight, ShowCaseHeight, 2.0f, dt);
        OffsetX = Towards(OffsetX, ShowcaseOffsetX, 2.0f, dt);
    } else if (section == SECTION::Home) {
        PromoHeight = std::clamp(PromoHeight, PromoMinHeight, PromoMaxHeight);
        const bool closed = IsLeftContainerClosed && IsLeftContainerClosed();
        OffsetX = Towards(OffsetX, closed ? 0.0f : Offset.x, 2.0f, dt);
    }
    // 2. The orbit, in the four sections that show the bike.
    if (section != SECTION::Home && section != SECTION::BikeShop && section != SECTION::Setting &&
        section != SECTION::Garage)
        return;
    if (!PromoTarget || !PromoTransform)
        return;
    ZoomFactor2 = Towards(ZoomFactor2, ZoomFactor, 1.0f, dt);
    if (Cam)
        Cam->fieldOfView = Towards(Cam->fieldOfView, PromoFOV, 1.0f, dt);
    const bool wanted = DesProAngle > -1000.0f;
    if (!IsTouched && DesProAngle < -1000.0f)
        PromoAngle += dt * StaticSpeedMag * StaticSpeedSign;
    // The angle is wrapped only while none is wanted, so an approach to DesProAngle is not broken
    // by a jump of a full turn.
    if (wanted) {
        PromoAngle = Towards(PromoAngle, DesProAngle, 10.0f, dt);
        ZoomFactor = Towards(ZoomFactor, 1.0f, 20.0f, dt);
    } else {
        PromoAngle = CameraMath::WrapPi(PromoAngle);
    }
    const float r = ZoomFactor2 * PromoCamDist;
    const glm::vec3 t = PromoTarget->position();
    PromoTransform->SetPosition(t +
                                glm::vec3(r * std::sin(PromoAngle), PromoHeight, r * std::cos(PromoAngle)));

    engine::Transform& cam = transform();
    // The height makes this vector longer than r: with r = 4 and a height of 3 the anchor is 5
    // away, yet the camera goes to 4 on the same line.
    glm::vec3 d = PromoTransform->position() - t;
    const float len = glm::length(d);
    d = len < 0.00001f ? glm::vec3(0.0f) : d / len;
    const float w = Clamp01(Curve1.Evaluate(static_cast<float>(now - _Timer)));
    cam.SetPosition(glm::mix(cam.position(), t + d * r, w));
    const glm::quat look = CameraMath::LookRotation(t - PromoTransform->position());
    cam.SetRotation(glm::slerp(cam.rotation(), look, w));
    // Each turn changes the camera's right and up, and with them the point aimed at, hence several
    // passes.
    for (int i = 0; i < OffsetIteration; ++i)
        cam.LookAt(t + OffsetX * cam.right() + Offset.y * cam.up());
}
