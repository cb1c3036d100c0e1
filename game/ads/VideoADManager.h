// The video ad manager. The ad systems themselves come later; the game flow
// initialises it at start and lets it set its systems up once the profile is
// final. The database's debug switch turns on test ad units. Until the ad
// systems exist the interstitial and the reload only keep their counters.
#pragma once

#include "engine/scene/Component.h"

#include <functional>

enum class ADReason;

class VideoADManager : public engine::ComponentT<VideoADManager> {
public:
    static inline VideoADManager* Me = nullptr;
    // Campaign races since the last interstitial.
    static inline int MissionPlayCounter = 0;
    // Interstitials asked for and ad reloads asked for since start (what a player would have
    // seen, for logs and tests).
    static inline int InterstitialRequests = 0;
    static inline int ReloadRequests = 0;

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
    // The paced interstitial (through InterstitialPlayer once the ad systems exist): nothing while fewer than `maxPlayCounter` campaign races were
    // played since the last one; otherwise the counter starts over and an interstitial shows.
    static void ShowInterstitial(int maxPlayCounter);
    // The unconditional interstitial.
    static void ShowInterstitial();
    // Makes sure ads are being loaded (each time the home screen is set up).
    static void ReloadALLSystems();

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }
};
