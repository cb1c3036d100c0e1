/*
 * Passes the back action and the touch gestures on to GUIManager, so that the input code needs
 * only this small interface and not the manager's own header. Each function checks GUIManager::Me
 * first; a call made while it is null is dropped, not kept for later.
 */
#include "game/input/MenuCalls.h"

#include "game/menus/GUIManager.h"

namespace MenuCalls {

void GoBack() {
    if (GUIManager::Me)
        GUIManager::GoBacK();
}
void FreeTouchBeginMove(const glm::vec2& screenPos) {
    if (GUIManager::Me)
        GUIManager::Me->FreeTouch_BeginMove(screenPos);
}
void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos) {
    if (GUIManager::Me)
        GUIManager::Me->FreeTouch_Move(smoothAxis, exactDelta, screenPos);
}
void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue) {
    if (GUIManager::Me)
        GUIManager::Me->FreeTouch_EndMove(screenPos, finalValue);
}
void FreeTouchZoom(float sqrDistant) {
    if (GUIManager::Me)
        GUIManager::Me->FreeTouch_Zoom(sqrDistant);
}
void FreeTouchTap(const glm::vec2& screenPos) {
    if (GUIManager::Me)
        GUIManager::Me->FreeTouch_Tap(screenPos);
}

} // namespace MenuCalls
