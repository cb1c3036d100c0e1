// The video ad manager: one rewarded and one interstitial ad kept loaded through the ad network,
// shown on request, and a watched rewarded video turned into its reward. Ads exist only for the
// stores of the region Iran; elsewhere no network is set up and every video request ends in
// "not available" on the waiting screen.
//
// The player's consent is asked once, before the first ad, in one place (EnsureConsent); an
// answer the player did not give is never stored, and anything but an acceptance means
// non-personalised ads. The reason and prize of a rewarded request travel with it, so a later
// request (an interstitial, another video) cannot redirect a reward. A load or a showing the
// network never answers ends on the failure path after LoadTimeOut or ShowTimeOut seconds.
#pragma once

#include "engine/scene/Component.h"
#include "game/ads/ADReason.h"
#include "game/ads/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

const char* ADReasonName(ADReason reason);

// One rewarded request: why, and the prize a doubled reward pays (captured when asked).
struct AdRequest {
    ADReason Reason = ADReason::None;
    int Prize = 0;
};

// How a rewarded showing ended for its request.
enum class AdOutcome { Rewarded, Closed, Failed };

// The waiting screen, installed by the screens above.
class AdWaitingScreen {
public:
    virtual ~AdWaitingScreen() = default;
    virtual void Show(const AdRequest& request) = 0;
    virtual void Hide() = 0;
};

class VideoADManager : public engine::ComponentT<VideoADManager> {
public:
    static inline VideoADManager* Me = nullptr;
    // The reason of the latest request (for logs; rewards use their request's own reason).
    static inline ADReason CurReason = ADReason::None;
    // Campaign races since the last interstitial.
    static inline int MissionPlayCounter = 0;
    // Interstitials asked for and ad reloads asked for since start (for logs and tests).
    static inline int InterstitialRequests = 0;
    static inline int ReloadRequests = 0;

    // ---- hooks set by the layers above ----
    // The ad network (the composition root chooses it); none: no ads this run.
    static inline std::shared_ptr<AdNetwork> Network;
    static inline AdWaitingScreen* WaitingScreen = nullptr;
    // Asks the player for consent, then runs `then` (whatever the answer).
    static inline std::function<void(std::function<void()> then)> OnConsentNeeded;
    // A watched video for Gold, Oil or X2Reward: apply its grant.
    static inline std::function<void(const AdRequest&)> OnReward;
    // A watched video for SpinWheel: the wheel may spin once.
    static inline std::function<void()> OnWheelVideoWatched;

    static constexpr double LoadTimeOut = 30.0;  // unscaled seconds for a load's answer
    static constexpr double ShowTimeOut = 180.0; // unscaled seconds for a showing's end

    bool mediationInitialized = false;
    bool rewardLoading = false, rewardAvailable = false, rewardShowing = false;
    std::string rewardAdId;
    bool interstitialLoading = false, interstitialAvailable = false, interstitialShowing = false;
    std::string interstitialAdId;
    // Test ad units instead of the real ones (debug builds): the network's test units are used.
    bool TestADUnits = false;
    // An interstitial has started since the last campaign race was counted.
    bool interstitialSinceRace = false;

    void Init();
    // Once the profile is loaded: region Iran only, set the network up with the stored consent.
    void InitADSystems();
    void InitMediation();
    void LoadRewardAd();
    void LoadInterstitialAd();
    bool IsRewardAdReady() const;
    bool IsInterstitialAdReady() const;
    // Shows the ready rewarded ad for `request`; `onEnd` runs once when the showing ends (not when
    // nothing could be shown: the waiting screen's time-out covers that). False when not shown.
    bool ShowRewardAd(const AdRequest& request, std::function<void(AdOutcome)> onEnd);
    bool ShowInterstitialAd();
    void FinalizeAD(const AdRequest& request);

    static bool RewardAdReady();
    static void ShowRewardVideo(ADReason reason, int prize = 0);
    static void ShowInterstitial(int maxPlayCounter);
    static void ShowInterstitial();
    static void ReloadALLSystems();
    static bool AnyADSystemAvailable();
    // A campaign race was loaded.
    static void CountCampaignRace();
    // The test-mode label is shown (test units in use).
    static bool TestModeLabel();

    // The stored answer: -1 none, 0 declined, 1 accepted.
    static int Consent();
    // The player answered: store it and tell the network.
    static void SetConsent(bool accepted);
    // Runs `then` once the player has answered, asking first where ads are shown and no answer
    // is stored.
    static void EnsureConsent(std::function<void()> then);
    static bool RegionShowsAds();

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override;
    void Update() override;

private:
    void ClearSlots();
    void EndRewardShowing(AdOutcome outcome);
    void EndInterstitialShowing();

    // Each load and showing has a ticket; answers to an older one are ignored.
    std::uint64_t rewardTicket = 0, interstitialTicket = 0;
    double rewardSince = 0, interstitialSince = 0; // unscaled start of the pending load or show
    std::function<void(AdOutcome)> rewardOnEnd;
    bool rewardGranted = false;
};
