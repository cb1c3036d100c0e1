// A name tag over an online opponent's bike: it follows the bike on screen (0.75 m above it),
// grows and fades with the distance to the player (curveSize of the squared distance) and
// hides while the bike is behind the camera.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Transform;
class UILabel;
class UIWidget;
} // namespace engine
class GameClient;

class GUIBikeName : public engine::ComponentT<GUIBikeName> {
public:
    engine::UILabel* lblName = nullptr;
    // Size and opacity by the squared distance to the player, m².
    engine::AnimationCurve curveSize = engine::AnimationCurve::Linear(25.0f, 1.0f, 2500.0f, 0.0f);
    engine::Transform* MyBike = nullptr;
    engine::Camera* MyCamera = nullptr;
    engine::UIWidget* MyWidget = nullptr;
    float Left = 0.5f, Top = 0.5f; // smoothed screen position 0..1

    void Initialize(engine::Transform* myBike, const GameClient& clientBike);
    void Step(const glm::vec3& playerPos, float dt);

protected:
    void Awake() override;
    void Update() override;
};
