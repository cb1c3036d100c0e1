/*
 * Passes each control event on to the installed menu target with its arguments unchanged. Menus is
 * read again on every call, so a target may be installed or swapped at run time; a skipped call
 * reports nothing back to the controls.
 */
#include "game/input/MenuCalls.h"

namespace MenuCalls {

void GoBack() {
    if (Menus)
        Menus->GoBack();
}
void FreeTouchBeginMove(const glm::vec2& screenPos) {
    if (Menus)
        Menus->FreeTouchBeginMove(screenPos);
}
void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos) {
    if (Menus)
        Menus->FreeTouchMove(smoothAxis, exactDelta, screenPos);
}
void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue) {
    if (Menus)
        Menus->FreeTouchEndMove(screenPos, finalValue);
}
void FreeTouchZoom(float sqrDistant) {
    if (Menus)
        Menus->FreeTouchZoom(sqrDistant);
}
void FreeTouchTap(const glm::vec2& screenPos) {
    if (Menus)
        Menus->FreeTouchTap(screenPos);
}

} // namespace MenuCalls
