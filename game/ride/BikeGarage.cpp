/*
 * Each frame, sets the garage brake light from the camera's angle, then casts rays at the ground
 * to place the blob shadow and both wheel meshes. Results go into the controller's BikeLook and
 * onto the scene transforms. The light needs no physics, so it is updated even when no physics
 * world exists.
 */
#include "game/ride/BikeGarage.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeObject.h"

void BikeGarage::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MyBikeObject);
    map.Remap(MyBikeControl);
}

void BikeGarage::Update() {
    if (!MyBikeControl)
        return;
    BikeLook& look = MyBikeControl->Look;
    const engine::Transform& tr = transform();

    // The brake light shines when the camera looks at the bike's tail.
    if (GarageCamera) {
        const float a = curvBrakeLight.Evaluate(glm::dot(GarageCamera->forward(), tr.forward()));
        // The cut-off tests the curve's value before scaling: with the defaults 0.15 gives 0,
        // while 0.5 gives 1.0.
        look.GarageBrakeLightIntensity = (a < BrakeLightCutOff ? 0.0f : a) * BrakeLightIntensity;
    } else {
        look.GarageBrakeLightIntensity = 0.0f;
    }

    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics)
        return;
    const engine::Rigidbody* own = MyBikeControl->MyRigidBody;
    engine::RaycastHit hit;
    // On a miss within 10 m the shadow keeps its last position.
    if (physics->Raycast(tr.position(), -tr.up(), 10.0f, engine::kAllLayers, hit, false, own)) {
        look.ShadowPosition = hit.point;
        if (MyBikeControl->Shadow)
            MyBikeControl->Shadow->SetPosition(hit.point);
    }

    // The wheel meshes stand on the ground under their wheels.
    if (!MyBikeObject)
        return;
    auto place = [&](engine::WheelCollider* wheel, engine::Transform* mesh, const glm::vec3& initPos,
                     float lift) {
        if (!wheel || !mesh)
            return;
        const glm::vec3 c = wheel->worldCenter();
        const glm::vec3 up = -wheel->down();
        engine::RaycastHit h;
        float y;
        // A hit puts the wheel centre one radius above the contact; a miss hangs it at full
        // suspension travel below the collider's centre.
        if (physics->Raycast(c, wheel->down(), wheel->suspensionDistance + wheel->radius, engine::kAllLayers,
                             h, false, own))
            y = h.point.y + up.y * wheel->radius;
        else
            y = c.y - up.y * wheel->suspensionDistance;
        // Restoring the rest position first keeps x and z from drifting, since setting a world
        // height under a tilted parent also changes them locally.
        mesh->SetLocalPosition(initPos);
        glm::vec3 p = mesh->position();
        p.y = y + lift;
        mesh->SetPosition(p);
    };
    place(MyBikeControl->FrontWheelCollider, MyBikeObject->FrontWheelTran, MyBikeObject->FrontWheelInitPos,
          0.0f);
    place(MyBikeControl->RearWheelCollider, MyBikeObject->RearWheelTran, MyBikeObject->RearWheelInitPos,
          0.02f);
}
