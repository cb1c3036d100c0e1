// An ad network that follows a script, for tests and for driving the game without a real
// network: each load and each showing takes the next step of its queue (or the default) and
// answers after a number of frames, through Update like any network.
#pragma once

#include "game/ads/AdNetwork.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedAdNetwork : public AdNetwork {
public:
    enum class Load { Succeed, Fail, BlankId, NeverAnswer };
    enum class Show { Watch, CloseEarly, RewardTwice, Fail, NeverAnswer };

    Load DefaultLoad = Load::Succeed;
    Show DefaultShow = Show::Watch;
    std::deque<Load> Loads; // taken front first, one per request
    std::deque<Show> Shows; // taken front first, one per showing
    int AnswerFrames = 1;   // frames before a load is answered
    int ShowFrames = 3;     // frames an ad stays on screen

    // What the game asked for.
    bool Initialised = false;
    std::vector<bool> PersonalisedHistory; // at set-up, then every change
    std::vector<std::string> RequestedUnits;
    std::vector<std::string> ShownIds;
    int Impressions = 0;

    void Initialise(bool personalised, bool testMode) override;
    void SetPersonalised(bool personalised) override;
    void RequestRewarded(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) override;
    void RequestInterstitial(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) override;
    void ShowRewarded(const std::string& adId, AdShowCallbacks callbacks) override;
    void ShowInterstitial(const std::string& adId, AdShowCallbacks callbacks) override;
    std::string TestRewardedUnit() const override { return "test-rewarded"; }
    std::string TestInterstitialUnit() const override { return "test-interstitial"; }
    void Update() override;
    void CancelAll() override { due_.clear(); }

    bool TestMode = false;

private:
    void Request(const std::string& unitId, const AdLoaded& onLoaded, const AdLoadFailed& onFailed);
    void Play(const std::string& adId, const AdShowCallbacks& callbacks, bool rewarded);
    void After(int frames, std::function<void()> call);

    struct Due {
        int Frames;
        std::function<void()> Call;
    };
    std::vector<Due> due_;
    int nextId_ = 0;
};
