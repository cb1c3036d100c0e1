// One visual model of a bike type (one per bike UID under the bike's model holder,
// exactly one active). It tells the controller how the model leans, where its centre
// of mass, wheels and exhaust are, and which clips and smoke rates belong to it.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BikeObject : public engine::ComponentT<BikeObject> {
public:
    float HorizontalLean = 0.2f;            // lean input per degree of front steering angle
    float LeanSat = 60.0f;                  // largest visual lean, degrees
    engine::AnimationCurve curvLeanSpeed;   // lean factor by speed (km/h)
    engine::AnimationCurve curvLeanFWAngle; // lean angle (degrees) by lean input

    // Parts of the model (children of this object), found or made by the bike template.
    engine::GameObject* HumanRider = nullptr; // with children "Suit" and "KOlah" (the helmet)
    engine::GameObject* BodyRenderer = nullptr;
    engine::GameObject* FrontWheelRenderer = nullptr;
    engine::GameObject* RearWheelRenderer = nullptr;
    engine::GameObject* BrakeLightOff = nullptr;
    engine::GameObject* BrakeLightON = nullptr;
    engine::GameObject* GarageLights = nullptr;
    engine::GameObject* GarageBrakeLight = nullptr;
    engine::Transform* FrontWheelTran = nullptr; // spinning wheel meshes
    engine::Transform* RearWheelTran = nullptr;
    engine::Transform* COMTran = nullptr; // centre of mass
    engine::Transform* Muffler = nullptr;
    engine::Transform* ExhaustPos = nullptr;
    engine::Transform* SwingArm = nullptr;
    glm::vec3 MufflerInitRot{0.0f}; // muffler local Euler angles at creation, degrees
    float MufflerVibrate = 0.2f;    // muffler shake, degrees
    glm::vec3 InitSwingArmRot{0.0f};

    std::string clipEngineOn, clipEngineOff, clipSiftGear;
    float EffSkidSmokeRate = 500.0f; // particles per second at full skid smoke
    float EffTireSmokeRate = 500.0f; // particles per second at full tyre smoke

    // Recorded at creation: the wheel meshes' local positions.
    glm::vec3 FrontWheelInitPos{0.0f}, RearWheelInitPos{0.0f};

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};
