// The garage display of a bike: brake light by the camera's angle, the blob shadow
// and the wheel meshes set on the ground. Enabled only in garage mode.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}
class BikeController;
class BikeObject;

class BikeGarage : public engine::ComponentT<BikeGarage> {
public:
    BikeObject* MyBikeObject = nullptr;
    BikeController* MyBikeControl = nullptr;
    engine::AnimationCurve curvBrakeLight; // brake light by dot(camera forward, bike forward)
    float BrakeLightIntensity = 2.0f;
    float BrakeLightCutOff = 0.2f;
    // The garage camera (its forward decides the brake light); none: light off.
    engine::Transform* GarageCamera = nullptr;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;
};
