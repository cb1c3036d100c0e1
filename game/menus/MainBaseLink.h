// The menus' only door to the garage scene: its manager (MainBaseManager::Me, none outside the
// base scene) and the showcase camera it holds.
#pragma once

class MainBaseCamera;

namespace MainBaseLink {

// The garage camera, or nullptr when the main base is not loaded.
MainBaseCamera* Camera();
// Switches the 3D showcase (GUIManager::Showcase) and, when the base is loaded, the garage
// camera's object on or off.
void SetGarageVisible(bool visible);
// The camera returns to free rotation (no wanted orbit angle).
void ReleaseTargetAngle();

} // namespace MainBaseLink
