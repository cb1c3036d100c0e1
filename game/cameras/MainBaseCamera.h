// The garage's showcase camera: orbits the displayed bike on its stand, turns by itself,
// follows the player's drags and pinches (the menu manager writes PromoAngle, IsTouched,
// ZoomFactor, StaticSpeedSign and DesProAngle) and frames the bike differently on the home
// screen and in the shop and garage. ChangeState restarts the glide to a new framing.
//
// Angles in radians, distances in metres, field of view in degrees, rates per second; every
// "moves towards at rate r" covers clamp01(r x frame time) of what remains.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/state/MenuTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace engine {
class Camera;
class Transform;
} // namespace engine

class MainBaseCamera : public engine::ComponentT<MainBaseCamera> {
public:
    // Transition weight by seconds since the last ChangeState.
    engine::AnimationCurve Curve1 = engine::AnimationCurve::Linear(0.0f, 0.02f, 2.0f, 1.0f);
    engine::AnimationCurve Curve2;
    float StaticSpeedMag = 0.002f; // idle rotation, radians per second
    float StaticSpeedSign = 1.0f;  // its direction (the sign of the last fling)
    float ShowCaseHeight = 0.1f;   // height above the target in the shop and garage
    float ShowcaseOffsetX = -0.5f; // sideways framing in the shop and garage
    float PromoFOV = 50.0f;
    engine::Transform* PromoTarget = nullptr;    // where the bike stands
    engine::Transform* PromoTransform = nullptr; // the anchor orbiting the target
    glm::vec2 Offset{0.0f};                      // x: sideways framing at home; y: upward framing
    int OffsetIteration = 3;
    float PromoAngle = 0.0f;
    float PromoHeight = 0.0f;
    float PromoMinHeight = 10.0f, PromoMaxHeight = 20.0f; // limits of PromoHeight at home
    float OffsetX = 0.0f;
    float PromoCamDist = 0.0f; // orbit radius, measured at start
    engine::Camera* Cam = nullptr;
    float _Timer = 0.0f; // game time of the last ChangeState
    bool IsTouched = false;
    float DesProAngle = -10000.0f; // a wanted PromoAngle; <= -1000 means none
    float ZoomFactor = 1.0f;       // pinch zoom 0.7..1
    float ZoomFactor2 = 1.0f;      // its smoothed value

    // The home screen's left container (its closed state moves the framing to the middle).
    std::function<bool()> IsLeftContainerClosed;
    // The section shown when there is no menu manager (the garage on its own).
    SECTION StandaloneSection = SECTION::None;
    // The menu manager's current section, nothing while there is no manager; game/menus
    // installs this.
    static inline std::function<std::optional<SECTION>()> MenuSection;

    void ChangeState();
    SECTION CurrentSection() const;
    // One frame of `deltaSeconds` at game time `now`.
    void Step(double now, float deltaSeconds);

protected:
    void Start() override;
    void Update() override;
};
