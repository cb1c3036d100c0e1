#include "game/input/MenuCalls.h"

#include "game/menus/GUIManager.h"

namespace {

// Each helper compiles to the call when the manager type has the member, else to nothing.
template <class G> void CallGoBack(G* g) {
    if constexpr (requires { g->GoBacK(); })
        g->GoBacK();
}
template <class G> void CallBeginMove(G* g, const glm::vec2& p) {
    if constexpr (requires { g->FreeTouch_BeginMove(p); })
        g->FreeTouch_BeginMove(p);
}
template <class G> void CallMove(G* g, const glm::vec2& s, const glm::vec2& d, const glm::vec2& p) {
    if constexpr (requires { g->FreeTouch_Move(s, d, p); })
        g->FreeTouch_Move(s, d, p);
}
template <class G> void CallEndMove(G* g, const glm::vec2& p, const glm::vec2& v) {
    if constexpr (requires { g->FreeTouch_EndMove(p, v); })
        g->FreeTouch_EndMove(p, v);
}
template <class G> void CallZoom(G* g, float d) {
    if constexpr (requires { g->FreeTouch_Zoom(d); })
        g->FreeTouch_Zoom(d);
}
template <class G> void CallTap(G* g, const glm::vec2& p) {
    if constexpr (requires { g->FreeTouch_Tap(p); })
        g->FreeTouch_Tap(p);
}

} // namespace

namespace MenuCalls {

void GoBack() {
    if (GUIManager::Me)
        CallGoBack(GUIManager::Me);
}
void FreeTouchBeginMove(const glm::vec2& screenPos) {
    if (GUIManager::Me)
        CallBeginMove(GUIManager::Me, screenPos);
}
void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos) {
    if (GUIManager::Me)
        CallMove(GUIManager::Me, smoothAxis, exactDelta, screenPos);
}
void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue) {
    if (GUIManager::Me)
        CallEndMove(GUIManager::Me, screenPos, finalValue);
}
void FreeTouchZoom(float sqrDistant) {
    if (GUIManager::Me)
        CallZoom(GUIManager::Me, sqrDistant);
}
void FreeTouchTap(const glm::vec2& screenPos) {
    if (GUIManager::Me)
        CallTap(GUIManager::Me, screenPos);
}

} // namespace MenuCalls
