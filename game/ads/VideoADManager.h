// The video ad manager. The ad systems themselves come later; the game flow
// initialises it at start and lets it set its systems up once the profile is
// final. The database's debug switch turns on test ad units.
#pragma once

#include "engine/scene/Component.h"

#include <functional>

enum class ADReason;

class VideoADManager : public engine::ComponentT<VideoADManager> {
public:
    static inline VideoADManager* Me = nullptr;
    // Campaign races since the last interstitial.
    static inline int MissionPlayCounter = 0;

    // Test ad units instead of the real ones (debug builds).
    bool TestADUnits = false;
    bool Initialised = false;
    bool SystemsSetUp = false;

    // The ad systems, once they exist: they show the video and, when it was watched to the end,
    // send the ad-reward request. Without them nothing is shown and nothing is given.
    static inline std::function<void(ADReason reason)> RewardVideoPlayer;
    static inline std::function<void(int maxPlayCounter)> InterstitialPlayer;

    void Init();
    void SetupADSystems();
    // A rewarded video for `reason` (the doubled prize of an ending, free gold, ...).
    static void ShowRewardVideo(ADReason reason);
    // An interstitial when MissionPlayCounter has reached `maxPlayCounter`.
    static void ShowInterstitial(int maxPlayCounter);

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }
};
