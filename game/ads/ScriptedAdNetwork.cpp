/*
 * Turns ad requests and showings into delayed callbacks. Request and Play record what was asked,
 * take one scripted step and queue its outcome with After, or queue nothing for NeverAnswer.
 * Queued calls run from Update, so no callback fires inside the request itself and time advances
 * by one frame per Update. Rewarded and interstitial ads share both paths; a flag passed to Play
 * decides whether OnRewarded may run.
 */
#include "game/ads/ScriptedAdNetwork.h"

#include <utility>

void ScriptedAdNetwork::Initialise(bool personalised, bool testMode) {
    Initialised = true;
    TestMode = testMode;
    PersonalisedHistory.push_back(personalised);
}

void ScriptedAdNetwork::SetPersonalised(bool personalised) {
    PersonalisedHistory.push_back(personalised);
}

void ScriptedAdNetwork::After(int frames, std::function<void()> call) {
    // A call queued with n frames runs on the Update numbered n + 1: with 1, the first Update
    // lowers it to 0 and the second runs it.
    due_.push_back({frames, std::move(call)});
}

void ScriptedAdNetwork::Request(const std::string& unitId, const AdLoaded& onLoaded,
                                const AdLoadFailed& onFailed) {
    RequestedUnits.push_back(unitId);
    Load step = DefaultLoad;
    if (!Loads.empty()) {
        step = Loads.front();
        Loads.pop_front();
    }
    switch (step) {
    case Load::Succeed:
        // The number is taken when the request is made, not when it is answered, and only a
        // Succeed step uses one up: the first for unit "a" gives "a#1".
        After(AnswerFrames, [onLoaded, id = unitId + "#" + std::to_string(++nextId_)] { onLoaded(id); });
        break;
    case Load::BlankId:
        After(AnswerFrames, [onLoaded] { onLoaded(" "); });
        break;
    case Load::Fail:
        After(AnswerFrames, [onFailed] { onFailed("no fill"); });
        break;
    case Load::NeverAnswer:
        break;
    }
}

void ScriptedAdNetwork::RequestRewarded(const std::string& unitId, AdLoaded onLoaded, AdLoadFailed onFailed) {
    Request(unitId, onLoaded, onFailed);
}

void ScriptedAdNetwork::RequestInterstitial(const std::string& unitId, AdLoaded onLoaded,
                                            AdLoadFailed onFailed) {
    Request(unitId, onLoaded, onFailed);
}

void ScriptedAdNetwork::Play(const std::string& adId, const AdShowCallbacks& cb, bool rewarded) {
    ShownIds.push_back(adId);
    Show step = DefaultShow;
    if (!Shows.empty()) {
        step = Shows.front();
        Shows.pop_front();
    }
    if (step == Show::NeverAnswer)
        return;
    if (step == Show::Fail) {
        After(AnswerFrames, [cb] {
            if (cb.OnFailed)
                cb.OnFailed("could not play");
        });
        return;
    }
    // Queued before the closing call, and Update keeps queue order, so the impression comes first
    // even when ShowFrames / 2 is 0.
    After(0, [this, cb] {
        ++Impressions;
        if (cb.OnImpression)
            cb.OnImpression();
    });
    if (step == Show::CloseEarly) {
        After(ShowFrames / 2, [cb] {
            if (cb.OnClosed)
                cb.OnClosed(AdCompletion::Skipped);
        });
        return;
    }
    After(ShowFrames, [cb, rewarded, twice = step == Show::RewardTwice] {
        // The reward precedes the closing because VideoADManager ignores a reward reported after
        // it.
        if (rewarded && cb.OnRewarded) {
            cb.OnRewarded();
            if (twice)
                cb.OnRewarded();
        }
        if (cb.OnClosed)
            cb.OnClosed(AdCompletion::Completed);
    });
}

void ScriptedAdNetwork::ShowRewarded(const std::string& adId, AdShowCallbacks callbacks) {
    Play(adId, callbacks, true);
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& adId, AdShowCallbacks callbacks) {
    Play(adId, callbacks, false);
}

void ScriptedAdNetwork::Update() {
    // Calls made by a callback wait for the next frame.
    std::vector<Due> now;
    std::vector<Due> later;
    for (Due& d : due_) {
        if (d.Frames <= 0)
            now.push_back(std::move(d));
        else
            later.push_back({d.Frames - 1, std::move(d.Call)});
    }
    due_ = std::move(later);
    for (Due& d : now)
        d.Call();
}
