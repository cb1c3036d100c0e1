/*
 * Records where the model's wheel meshes rest and keeps its part pointers valid when the bike is
 * cloned.
 */
#include "game/ride/BikeObject.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void BikeObject::Awake() {
    // The wheel meshes' resting places, for the garage display that moves them.
    if (FrontWheelTran)
        FrontWheelInitPos = FrontWheelTran->localPosition();
    if (RearWheelTran)
        RearWheelInitPos = RearWheelTran->localPosition();
}

// Each pointer to a model part needs a line here, or a clone could go on using its source's part;
// plain values need none.
void BikeObject::RemapReferences(const engine::CloneMap& map) {
    map.Remap(HumanRider);
    map.Remap(BodyRenderer);
    map.Remap(FrontWheelRenderer);
    map.Remap(RearWheelRenderer);
    map.Remap(BrakeLightOff);
    map.Remap(BrakeLightON);
    map.Remap(GarageLights);
    map.Remap(GarageBrakeLight);
    map.Remap(FrontWheelTran);
    map.Remap(RearWheelTran);
    map.Remap(COMTran);
    map.Remap(Muffler);
    map.Remap(ExhaustPos);
    map.Remap(SwingArm);
}
