// The race's manager, on its own main object (shown only during races). The
// race itself comes with the ride simulation; here is what the game flow
// needs: which mission is to be raced, the level-up gold of the last race,
// and the lists that tell which tracks and bike models this build contains.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/SafeValue.h"

#include <string>
#include <vector>

class MissionManager : public engine::ComponentT<MissionManager> {
public:
    enum class Mission_KIND { Campagin = 0, Online = 1 };

    static inline MissionManager* Me = nullptr;

    Mission_KIND MissionKind = Mission_KIND::Campagin;
    int MissionUID = 0;
    // Gold awarded by a level-up in the last race; shown when the garage is back.
    SafeInt LevelUpGold = 0;

    // The radar pictures of the tracks this build contains, by scene number.
    std::vector<std::string> TexMaps;
    // The bike models of the sample bike, by bike UID.
    std::vector<std::string> SampleBikeObjects;

    // Called when the race scene has loaded: prepares the field and the start.
    void MissionStarting();
    bool Started() const { return m_started; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_started = false;
};
