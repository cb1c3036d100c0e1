// The ad network of house ads: the operator's own ads, read from the published manifest and
// played full screen by the game itself. A request is filled from the downloaded ads of its slot
// in turn; a showing is handed to the player screen, which reports back; every callback is
// delivered from Update on the main thread. Impressions, completions and clicks are reported
// through OnEvent (to the game server).
#pragma once

#include "common/HouseAdManifest.h"
#include "game/ads/AdNetwork.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A published house ad (common/HouseAdManifest) and its checked local copy.
struct HouseAd {
    common::HouseAdEntry Entry;
    std::filesystem::path File;
    bool Rewarded() const { return Entry.slot == "rewarded"; }
    bool IsVideo() const { return common::IsHouseAdVideo(Entry.creative); }
};

// How the player screen ends a showing.
enum class HouseAdEnd { Watched, Closed, Failed };

// The full-screen player, installed by the screens above.
class HouseAdPlayer {
public:
    virtual ~HouseAdPlayer() = default;
    // Plays `ad`; `clicked` when the player taps it, `ended` once at the end.
    virtual void Play(const HouseAd& ad, std::function<void()> clicked,
                      std::function<void(HouseAdEnd)> ended) = 0;
};

class HouseAdNetwork : public AdNetwork {
public:
    // Ads ready to show (downloaded and checked); replaced when a new manifest arrives.
    std::vector<HouseAd> Ads;
    static inline HouseAdPlayer* Player = nullptr;
    // The player's answer as last passed on (false until one is given).
    bool Personalised = false;
    // ("impression" | "completion" | "click", ad id)
    std::function<void(const std::string& event, const std::string& adId)> OnEvent;

    void Initialise(bool personalised, bool testMode) override;
    void SetPersonalised(bool personalised) override;
    void RequestRewarded(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) override;
    void RequestInterstitial(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) override;
    void ShowRewarded(const std::string& adId, AdShowCallbacks callbacks) override;
    void ShowInterstitial(const std::string& adId, AdShowCallbacks callbacks) override;
    // House ads have no separate test units: every unit id is the slot's name.
    std::string TestRewardedUnit() const override { return "house-rewarded"; }
    std::string TestInterstitialUnit() const override { return "house-interstitial"; }
    void Update() override;
    void CancelAll() override {
        due_.clear();
        loaded_.clear();
    }

private:
    void Request(bool rewarded, const AdLoaded& onLoaded, const AdLoadFailed& onFailed);
    void Show(const std::string& adId, const AdShowCallbacks& callbacks, bool rewarded);
    void Later(std::function<void()> call) { due_.push_back(std::move(call)); }

    std::deque<std::function<void()>> due_;
    std::map<std::string, HouseAd> loaded_; // ad id of a filled request -> its ad (shown once)
    std::size_t nextRewarded_ = 0, nextInterstitial_ = 0;
    int serial_ = 0;
};
