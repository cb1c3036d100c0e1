// The video ad manager. The ad systems themselves come later; the game flow
// initialises it at start and lets it set its systems up once the profile is
// final. The database's debug switch turns on test ad units.
#pragma once

#include "engine/scene/Component.h"

class VideoADManager : public engine::ComponentT<VideoADManager> {
public:
    static inline VideoADManager* Me = nullptr;
    // Campaign races since the last interstitial.
    static inline int MissionPlayCounter = 0;

    // Test ad units instead of the real ones (debug builds).
    bool TestADUnits = false;
    bool Initialised = false;
    bool SystemsSetUp = false;

    void Init();
    void SetupADSystems();

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }
};
