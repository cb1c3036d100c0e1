/*
 * Turns the object about its z axis by speed times elapsed time: at -270 degrees per second, a
 * frame of 0.1 seconds turns it by -27 degrees.
 */
#include "game/screens/social/GUIWaiting.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/menus/MenuWidget.h"

#include <glm/gtc/quaternion.hpp>

void GUIWaiting::Update() {
    engine::Transform& t = transform();
    const float turn = glm::radians(DegreesPerSecond * MenuWidget::RealDeltaTime());
    t.SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * t.localRotation());
}
