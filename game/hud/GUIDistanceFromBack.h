// A tag warning of a bike close behind the player: while the bike is 2 to 30 m away and behind
// the follow camera, the tag slides to its (mirrored) screen side and shows the distance
// ("12 M"); otherwise it fades out. Times are game time. KeepApart spreads the shown tags
// along their line so that they never cover each other.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <span>

namespace engine {
class Camera;
class Transform;
class UILabel;
class UIWidget;
} // namespace engine

class GUIDistanceFromBack : public engine::ComponentT<GUIDistanceFromBack> {
public:
    engine::UILabel* lblDistance = nullptr;
    engine::Transform* MyBike = nullptr;
    engine::Camera* MyCamera = nullptr;
    engine::UIWidget* MyWidget = nullptr;

    // Follows `myBike`: activates the tag and takes the follow camera and its own widget.
    void Initialize(engine::Transform* myBike);
    // One frame of `dt` seconds against the player's bike position.
    void Step(const glm::vec3& playerPos, float dt);
    // Spreads the tags being shown (any alpha) along their line, a few pixels between
    // neighbours, their order kept, their left edges between `left` and `right` (virtual
    // pixels across a screen `screenWidth` wide; the free stretch between the gauges).
    static void KeepApart(std::span<GUIDistanceFromBack* const> tags, float screenWidth, float left,
                          float right);

protected:
    void Awake() override;
    void Update() override;
};
