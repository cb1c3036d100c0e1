// The race's player camera: rides with the player's bike from one of three anchors of the
// bike (Stick on the bike, Near and Far behind it), shifted sideways with the lean and
// rolled with it, and from the bike's finish anchor once the race has ended. It places the
// camera after all frame updates (LateUpdate), so it sees the bike where this frame left it.
//
// Angles in degrees, distances in metres, rates per second.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class Bike;
namespace engine {
class Camera;
class RadialBlurEffect;
class Transform;
} // namespace engine

class CamSmoothFollowRevised : public engine::ComponentT<CamSmoothFollowRevised> {
public:
    enum class CamPos { Stick = 0, Near = 1, Far = 2 };

    Bike* MyBike = nullptr;             // the followed bike
    engine::Transform* Bikes = nullptr; // its model holder, whose roll is the visual lean
    float RotSat = 60.0f;               // lean at which curvZRot's input reaches 1
    float RotSpeed = 1.0f;              // share of the roll difference closed per second
    float ZRotDeviation = 0.5f;         // share of the lean copied in Near and Far (with the curve)
    float OffsetMove = 0.1f;            // sideways anchor shift per degree of lean, metres
    float OffsetEnding = 0.1f;          // extra sideways shift of the finish anchor, metres
    float OffsetX = 0.0f;               // current sideways shift = OffsetMove x lean
    engine::AnimationCurve curvZRot = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    glm::vec3 Offset{0.0f}; // local position of the current anchor
    engine::Camera* Cam = nullptr;
    // A sense of speed: the view widens with speed and shakes a little at the top of the
    // bike's speed and over the kerbs and the run-off.
    float BaseFieldOfView = 60.0f;  // degrees, standing
    float SpeedFieldOfView = 16.0f; // extra degrees at FullFovSpeed
    float FullFovSpeed = 300.0f;    // km/h
    float TopSpeedShake = 0.012f;   // metres, at the bike's top speed
    float RoughShake = 0.03f;       // metres, off the tarmac at 100 km/h and more
    // The rush at the edges of the view (the higher graphics levels): none up to
    // SpeedBlurFrom, SpeedBlurStrength from SpeedBlurFull (km/h) on.
    engine::RadialBlurEffect* SpeedBlur = nullptr;
    float SpeedBlurFrom = 120.0f, SpeedBlurFull = 300.0f, SpeedBlurStrength = 0.09f;
    CamPos CameraPos = CamPos::Stick;

    // The HUD's camera button: Stick -> Near -> Far -> Stick (not written to the setting).
    void NextCameraPos();
    // Applies a "CameraPos" state value: 0, 1 or 2 become the position, others leave it.
    void ApplySetting(int state);
    // The lean of the model holder, (-180, 180] degrees.
    float Lean() const;
    // Places the camera for this frame (LateUpdate does it with the frame time).
    void Place(float deltaSeconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void SenseOfSpeed(float deltaSeconds);
};
