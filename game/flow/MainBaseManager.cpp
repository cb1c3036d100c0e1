#include "game/flow/MainBaseManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/flow/GameManager.h"
#include "game/menus/MainBaseLink.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeGarage.h"
#include "game/ride/BikeTemplate.h"

#include <exception>
#include <string>

void MainBaseManager::Awake() {
    Me = this;
    // The menus sit below the garage and reach its camera through this hook.
    MainBaseLink::CameraSource = [] { return MainBaseManager::Me ? MainBaseManager::Me->Camera : nullptr; };
}

void MainBaseManager::Start() {
    engine::Transform* target = Camera && Camera->PromoTarget ? Camera->PromoTarget : Stand;
    const glm::vec3 position = target ? target->position() : glm::vec3(0.0f);
    const glm::quat rotation = target ? target->rotation() : glm::quat(1, 0, 0, 0);
    engine::GameObject* bike = nullptr;
    if (MissionManager::Me && MissionManager::Me->SampleBike) {
        bike = &world().Instantiate(MissionManager::Me->SampleBike->gameObject(), position, rotation);
    } else {
        // No race manager (the garage on its own): the template the race copies from.
        bike = &BikeTemplate::Default().Build(world());
        bike->transform().SetPositionAndRotation(position, rotation);
        bike->SetActive(false);
    }
    MyBike = bike->GetComponent<Bike>();
    if (OnBikeReady)
        OnBikeReady(*this);
    // A bike asked for before the stand had one (the game's first arrival) is built now.
    const int wanted = MyBikeUID;
    MyBikeUID = -1;
    if (wanted >= 0)
        ResetBikeFromDataBase(wanted);
}

void MainBaseManager::ResetFromDB(int curBikeUid) {
    if (curBikeUid != MyBikeUID)
        ResetBikeFromDataBase(curBikeUid);
}

void MainBaseManager::ResetBikeFromDataBase(int curBikeUid) {
    MyBikeUID = curBikeUid;
    if (!MyBike || !GameManager::Client)
        return;
    try {
        MyBike->ResetFromDatabase(*GameManager::Client, true, true, curBikeUid, 0.0f);
    } catch (const std::exception& e) {
        // A profile naming a bike this build has no model for: the stand keeps what it had.
        ZorvanDebug::LogError("Garage bike " + std::to_string(curBikeUid) + ": " + e.what());
        return;
    }
    // The stand holds the bike: no falling, no rolling.
    if (auto* body = MyBike->GetComponent<engine::Rigidbody>())
        body->SetIsKinematic(true);
    if (MyBike->MyBikeGarage && Camera)
        MyBike->MyBikeGarage->GarageCamera = &Camera->transform();
}
