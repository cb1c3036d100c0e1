// The few calls the controls make on the menu manager, each skipped while no manager exists.
#pragma once

#include <glm/glm.hpp>

class GUIManager;

namespace MenuCalls {

// The menu's back action (the back key).
void GoBack();

// The free-touch gestures on the menus' 3D background; screenPos in pixels from the
// bottom-left.
void FreeTouchBeginMove(const glm::vec2& screenPos);
void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos);
void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue);
void FreeTouchZoom(float sqrDistant);
void FreeTouchTap(const glm::vec2& screenPos);

} // namespace MenuCalls
