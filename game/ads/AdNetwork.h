// What the game needs of an ad network: set up with the player's consent, load a rewarded or an
// interstitial ad for a unit, show a loaded ad once. Every callback is delivered on the main
// thread, from inside Update (which the ad manager calls once a frame), never from inside the
// call that started the operation.
#pragma once

#include <functional>
#include <string>

// How a showing ended when the network closed it.
enum class AdCompletion { Completed, Skipped, Unknown };

const char* AdCompletionName(AdCompletion completion);

struct AdShowCallbacks {
    std::function<void()> OnImpression;
    std::function<void()> OnClicked;
    std::function<void(AdCompletion)> OnClosed;
    std::function<void(const std::string& message)> OnFailed;
    // Rewarded ads only: the video was watched. May arrive more than once for one showing.
    std::function<void()> OnRewarded;
};

using AdLoaded = std::function<void(const std::string& adId)>;
using AdLoadFailed = std::function<void(const std::string& error)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Once per run, before any request. `personalised` is false unless the player accepted;
    // `testMode` asks for the network's test ads.
    virtual void Initialise(bool personalised, bool testMode) = 0;
    // The player's answer changed.
    virtual void SetPersonalised(bool personalised) = 0;

    // Exactly one of the two callbacks per request (a well-behaved network).
    virtual void RequestRewarded(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) = 0;
    virtual void RequestInterstitial(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) = 0;
    // An ad id can be shown once; OnClosed or OnFailed ends the showing.
    virtual void ShowRewarded(const std::string& adId, AdShowCallbacks callbacks) = 0;
    virtual void ShowInterstitial(const std::string& adId, AdShowCallbacks callbacks) = 0;

    // The network's own test units, used instead of the database's in test mode.
    virtual std::string TestRewardedUnit() const = 0;
    virtual std::string TestInterstitialUnit() const = 0;

    // Delivers whatever callbacks are due. Called on the main thread once a frame.
    virtual void Update() {}
    // Forgets every callback not yet delivered (their receiver is going away).
    virtual void CancelAll() {}
};
