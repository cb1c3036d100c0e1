// The menus' only door to the garage scene: the showcase camera its manager holds (none outside
// the base scene). The garage's manager (game/flow) sits above the menus and installs
// CameraSource.
#pragma once

#include <functional>

class MainBaseCamera;

namespace MainBaseLink {

// The garage manager's camera, or nullptr; empty until a garage manager wakes.
inline std::function<MainBaseCamera*()> CameraSource;

// The garage camera, or nullptr when the main base is not loaded.
MainBaseCamera* Camera();
// Switches the 3D showcase (GUIManager::Showcase) and, when the base is loaded, the garage
// camera's object on or off.
void SetGarageVisible(bool visible);
// The camera returns to free rotation (no wanted orbit angle).
void ReleaseTargetAngle();

} // namespace MainBaseLink
