/*
 * Serves ad requests from a local list and relays what the player screen reports. Request stores a
 * copy of the chosen ad under a fresh id, and Show takes that copy out again and hands it to
 * Player. Results on both paths go through Later into one queue that Update empties, so callers
 * hear nothing until Update runs.
 */
#include "game/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"

#include <utility>

void HouseAdNetwork::Initialise(bool personalised, bool) {
    SetPersonalised(personalised);
}

void HouseAdNetwork::SetPersonalised(bool personalised) {
    // House ads are the same for everyone; the answer is kept and logged as a network would.
    Personalised = personalised;
    engine::Log::Info(std::string("[ads] personalised ads ") + (personalised ? "allowed" : "off"));
}

void HouseAdNetwork::Request(bool rewarded, const AdLoaded& onLoaded, const AdLoadFailed& onFailed) {
    std::vector<const HouseAd*> slot;
    for (const HouseAd& ad : Ads)
        if (ad.Rewarded() == rewarded)
            slot.push_back(&ad);
    if (slot.empty()) {
        // The callback is captured by copy because the reference parameter may be gone by the time
        // Update runs the call.
        Later([onFailed] { onFailed("no house ad for this slot"); });
        return;
    }
    // Each slot has its own counter, reduced only when used, so it stays a valid index after Ads
    // is replaced by a list of another length. With 3 ads, counter 4 picks slot[1].
    std::size_t& next = rewarded ? nextRewarded_ : nextInterstitial_;
    const HouseAd& ad = *slot[next++ % slot.size()];
    // The serial keeps ids distinct when one ad fills several requests: an entry "a" can be loaded
    // as "a#1" and "a#2" at once.
    const std::string id = ad.Entry.id + "#" + std::to_string(++serial_);
    loaded_[id] = ad;
    Later([onLoaded, id] { onLoaded(id); });
}

void HouseAdNetwork::RequestRewarded(const std::string&, AdLoaded onLoaded, AdLoadFailed onFailed) {
    Request(true, onLoaded, onFailed);
}

void HouseAdNetwork::RequestInterstitial(const std::string&, AdLoaded onLoaded, AdLoadFailed onFailed) {
    Request(false, onLoaded, onFailed);
}

void HouseAdNetwork::Show(const std::string& adId, const AdShowCallbacks& cb, bool rewarded) {
    const auto it = loaded_.find(adId);
    if (it == loaded_.end() || !Player) {
        Later([cb] {
            if (cb.OnFailed)
                cb.OnFailed("no such house ad, or no player");
        });
        return;
    }
    // Copied before the erase, which destroys the map's element; the queued call below needs the
    // ad later.
    const HouseAd ad = it->second;
    loaded_.erase(it); // an ad id is shown once
    Later([this, cb, ad, rewarded] {
        if (cb.OnImpression)
            cb.OnImpression();
        if (!Player) { // the player screen went away meanwhile
            if (cb.OnFailed)
                cb.OnFailed("no house-ad player");
            return;
        }
        if (OnEvent)
            OnEvent("impression", ad.Entry.id);
        Player->Play(
            ad,
            [this, cb, id = ad.Entry.id] {
                // Queued again because the player may report from inside Play or at a moment of
                // its own.
                Later([this, cb, id] {
                    if (cb.OnClicked)
                        cb.OnClicked();
                    if (OnEvent)
                        OnEvent("click", id);
                });
            },
            [this, cb, id = ad.Entry.id, rewarded](HouseAdEnd end) {
                Later([this, cb, id, rewarded, end] {
                    if (end == HouseAdEnd::Failed) {
                        if (cb.OnFailed)
                            cb.OnFailed("the creative could not be played");
                        return;
                    }
                    // A watched ad gives its completion event, then the reward, then OnClosed, so
                    // the reward is known by the time the showing ends. An ad closed early gives
                    // only OnClosed with Skipped.
                    if (end == HouseAdEnd::Watched) {
                        if (OnEvent)
                            OnEvent("completion", id);
                        if (rewarded && cb.OnRewarded)
                            cb.OnRewarded();
                    }
                    if (cb.OnClosed)
                        cb.OnClosed(end == HouseAdEnd::Watched ? AdCompletion::Completed
                                                               : AdCompletion::Skipped);
                });
            });
    });
}

void HouseAdNetwork::ShowRewarded(const std::string& adId, AdShowCallbacks callbacks) {
    Show(adId, callbacks, true);
}

void HouseAdNetwork::ShowInterstitial(const std::string& adId, AdShowCallbacks callbacks) {
    Show(adId, callbacks, false);
}

void HouseAdNetwork::Update() {
    // What a callback queues waits for the next frame.
    std::deque<std::function<void()>> now;
    // Callbacks may push to due_ while the loop runs, which would invalidate iterators over that
    // deque, so the loop walks a separate one.
    now.swap(due_);
    for (auto& call : now)
        call();
}
