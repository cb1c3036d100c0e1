// The manager of the garage scene "Main Base": the display bike on its stand, the showcase
// camera that orbits it, and the scene's dust effects. When it starts it puts a copy of the
// race's sample bike (or, with no race manager, the bike template) on the stand; ResetFromDB
// makes that bike the player's chosen one in garage mode.
#pragma once

#include "engine/scene/Component.h"

#include <functional>

class Bike;
class MainBaseCamera;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MainBaseManager : public engine::ComponentT<MainBaseManager> {
public:
    static inline MainBaseManager* Me = nullptr;

    MainBaseCamera* Camera = nullptr; // the showcase camera; its PromoTarget is where the bike stands
    // Dust effects, shown only at graphics levels above 1.
    engine::GameObject* Dusts = nullptr;
    Bike* MyBike = nullptr;             // the display bike
    engine::Transform* Stand = nullptr; // the bike's place when the camera has no target
    // Bike UID of the display bike; -1 before one is built.
    int MyBikeUID = -1;

    // Run once the display bike exists (a watched game adds the garage's looks here).
    static inline std::function<void(MainBaseManager&)> OnBikeReady;

    // Rebuilds the display bike from the database when `curBikeUid` differs from it.
    void ResetFromDB(int curBikeUid);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }

private:
    void ResetBikeFromDataBase(int curBikeUid);
};
