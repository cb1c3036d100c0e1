// The manager of the garage scene "Main Base": the display bike on its
// stand and the scene's dust effects.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class MainBaseManager : public engine::ComponentT<MainBaseManager> {
public:
    static inline MainBaseManager* Me = nullptr;

    // Dust effects, shown only at graphics levels above 1.
    engine::GameObject* Dusts = nullptr;
    // Bike UID of the display bike; -1 before one is built.
    int MyBikeUID = -1;

    // Rebuilds the display bike from the database when `curBikeUid` differs from it.
    void ResetFromDB(int curBikeUid);

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }

private:
    void ResetBikeFromDataBase(int curBikeUid);
};
