/*
 * Asks the installed CameraSource for the garage camera on every call and caches nothing, so a
 * null camera just skips the camera's part.
 */
#include "game/menus/MainBaseLink.h"

#include "engine/scene/GameObject.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/menus/GUIManager.h"

namespace MainBaseLink {

MainBaseCamera* Camera() {
    // Calling an empty std::function would throw, hence the test.
    return CameraSource ? CameraSource() : nullptr;
}

void SetGarageVisible(bool visible) {
    if (GUIManager::Me && GUIManager::Me->Showcase)
        GUIManager::Me->Showcase->SetActive(visible);
    if (MainBaseCamera* camera = Camera())
        camera->gameObject().SetActive(visible);
}

void ReleaseTargetAngle() {
    if (MainBaseCamera* camera = Camera())
        camera->DesProAngle = -5000.0f;
}

} // namespace MainBaseLink
