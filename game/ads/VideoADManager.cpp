/*
 * Runs two independent ad slots, rewarded and interstitial, each through the cycle of load, ready,
 * showing and load again. InitMediation sets the network up and starts both loads; the network's
 * answers come back as callbacks that move a slot on, and Update ends loads and showings that take
 * too long. Each slot's flags, id, start time and ticket change together, and a callback acts only
 * if its ticket is still the slot's current one. The static entry points count the request, check
 * region, pacing or consent as needed, and reach the live manager through Me.
 */
#include "game/ads/VideoADManager.h"

#include "engine/scene/Time.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr DebugMODE kDebug = DebugMODE::DefaultDebug;

// True for an empty text as well as one of spaces, tabs and line ends only, so an id of " " is
// refused like a missing one.
bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The unit ids of the network's system: the first database row of value 1.
std::string DatabaseUnit(bool rewarded) {
    for (const CommonDB::ADSystemData& row : CommonDB::AdSystemKeys) {
        if (row.AdSystem == ADSystem::Mediation)
            return rewarded ? row.RewardVideo : row.Interstitial;
    }
    // Without a matching row the empty id makes the load methods stop before they ask the network.
    return {};
}

} // namespace

const char* AdCompletionName(AdCompletion completion) {
    switch (completion) {
    case AdCompletion::Completed:
        return "Completed";
    case AdCompletion::Skipped:
        return "Skipped";
    default:
        return "Unknown";
    }
}

// These names also end the analytics tags made in ShowRewardVideo, such as "vid_req_Gold", so
// changing one changes its tag.
const char* ADReasonName(ADReason reason) {
    switch (reason) {
    case ADReason::Gold:
        return "Gold";
    case ADReason::Oil:
        return "Oil";
    case ADReason::SpinWheel:
        return "SpinWheel";
    case ADReason::X2Reward:
        return "X2Reward";
    case ADReason::Interstitial:
        return "Interstitial";
    default:
        return "None";
    }
}

void VideoADManager::OnDestroy() {
    // A newer manager may already have put itself in Me; clearing it regardless would disconnect
    // that one.
    if (Me == this)
        Me = nullptr;
    // The network outlives this manager (a new scene makes a new one): no answer may reach it.
    if (Network && mediationInitialized)
        Network->CancelAll();
}

bool VideoADManager::RegionShowsAds() {
    return GameDic::Store.Region == MarketRegion::Iran;
}

void VideoADManager::Init() {
    Me = this;
    // Starting at 1000 lets the first paced interstitial pass any limit up to 1000 without waiting
    // for races. The counter is static, so each Init overwrites what an earlier manager left.
    MissionPlayCounter = RegionShowsAds() ? 1000 : 0;
}

int VideoADManager::Consent() {
    return ZorvanAnalytics::GetTag<int>("gdpr_consent", -1);
}

void VideoADManager::SetConsent(bool accepted) {
    // Stored before the network is told, and stored even without a running manager: InitMediation
    // reads the tag when it sets the network up later.
    ZorvanAnalytics::SetTag("gdpr_consent", accepted ? 1 : 0);
    if (Me && Me->mediationInitialized && Network)
        Network->SetPersonalised(accepted);
}

void VideoADManager::EnsureConsent(std::function<void()> then) {
    // With no hook installed there is nobody to ask, so `then` runs at once and the answer stays
    // -1, which InitMediation treats as not accepted. When the hook is used, running `then`
    // becomes its duty.
    if (RegionShowsAds() && Consent() == -1 && OnConsentNeeded) {
        OnConsentNeeded(std::move(then));
        return;
    }
    then();
}

void VideoADManager::InitADSystems() {
    if (!RegionShowsAds())
        return;
    InitMediation();
}

void VideoADManager::ClearSlots() {
    rewardLoading = rewardAvailable = rewardShowing = false;
    interstitialLoading = interstitialAvailable = interstitialShowing = false;
    rewardAdId.clear();
    interstitialAdId.clear();
    // Answers to loads or showings begun before the reset now carry an old ticket and are dropped.
    ++rewardTicket;
    ++interstitialTicket;
}

void VideoADManager::InitMediation() {
    ClearSlots();
    try {
        // Thrown so that a missing network takes the same path as a failing Initialise: mediation
        // stays off and the reason is logged.
        if (!Network)
            throw std::runtime_error("no ad network in this build");
        // Must be set before the loads below, which return at once while it is false.
        mediationInitialized = true;
        ZorvanDebug::Log("Initializing ad mediation", kDebug);
        // Both -1 (no answer) and 0 (declined) give false here.
        Network->Initialise(Consent() == 1, TestADUnits);
        LoadRewardAd();
        LoadInterstitialAd();
    } catch (const std::exception& e) {
        mediationInitialized = false;
        ZorvanDebug::LogError(std::string("Ad mediation could not be initialised: ") + e.what());
    }
}

void VideoADManager::LoadRewardAd() {
    if (!mediationInitialized) {
        ZorvanDebug::LogWarning("LoadRewardAd ignored: ad mediation is not initialised");
        return;
    }
    // A ready ad is kept: it is only replaced once shown.
    if (rewardLoading || rewardShowing || IsRewardAdReady())
        return;
    // Returns the slot to idle. The ticket can stay as it is, because with rewardLoading false the
    // callbacks ignore further answers to this load.
    const auto fail = [this] {
        rewardLoading = rewardAvailable = false;
        rewardAdId.clear();
    };
    try {
        const std::string unit = TestADUnits ? Network->TestRewardedUnit() : DatabaseUnit(true);
        if (Blank(unit)) {
            fail();
            ZorvanDebug::LogError("LoadRewardAd: the rewarded unit id is empty");
            return;
        }
        // The slot is marked as loading and given its ticket before the request goes out, so an
        // answer given inside RequestRewarded would still be accepted.
        rewardLoading = true;
        rewardAvailable = false;
        rewardAdId.clear();
        rewardSince = engine::Time::unscaledTime();
        // On a fresh manager ClearSlots makes the ticket 1 and the first load takes 2. If it times
        // out, Update moves it to 3 and the next load takes 4, so a late answer holding 2 matches
        // nothing.
        const std::uint64_t ticket = ++rewardTicket;
        ZorvanDebug::Log("LoadRewardAd: " + unit, kDebug);
        Network->RequestRewarded(
            unit,
            [this, ticket](const std::string& id) {
                // The ticket rejects answers to an older load; rewardLoading rejects a second
                // answer to this one, whose ticket is still current.
                if (ticket != rewardTicket || !rewardLoading)
                    return;
                rewardLoading = false;
                if (Blank(id)) {
                    rewardAvailable = false;
                    rewardAdId.clear();
                    ZorvanDebug::LogError("Rewarded ad loaded with an empty id");
                    return;
                }
                rewardAdId = id;
                rewardAvailable = true;
                ZorvanDebug::Log("Rewarded ad loaded: " + id, kDebug);
            },
            [this, ticket, fail](const std::string& error) {
                if (ticket != rewardTicket || !rewardLoading)
                    return;
                // No retry starts here. The slot stays idle until something asks again, such as
                // ShowRewardAd finding no ad ready or ReloadALLSystems.
                fail();
                ZorvanDebug::LogError("Rewarded ad failed to load: " + error);
            });
    } catch (const std::exception& e) {
        fail();
        ZorvanDebug::LogError(std::string("LoadRewardAd: ") + e.what());
    }
}

// Follows the same steps as LoadRewardAd on its own flags, ticket and start time, so a failure or
// time-out in one slot leaves the other untouched.
void VideoADManager::LoadInterstitialAd() {
    if (!mediationInitialized) {
        ZorvanDebug::LogWarning("LoadInterstitialAd ignored: ad mediation is not initialised");
        return;
    }
    if (interstitialLoading || interstitialShowing || IsInterstitialAdReady())
        return;
    const auto fail = [this] {
        interstitialLoading = interstitialAvailable = false;
        interstitialAdId.clear();
    };
    try {
        const std::string unit = TestADUnits ? Network->TestInterstitialUnit() : DatabaseUnit(false);
        if (Blank(unit)) {
            fail();
            ZorvanDebug::LogError("LoadInterstitialAd: the interstitial unit id is empty");
            return;
        }
        interstitialLoading = true;
        interstitialAvailable = false;
        interstitialAdId.clear();
        interstitialSince = engine::Time::unscaledTime();
        const std::uint64_t ticket = ++interstitialTicket;
        ZorvanDebug::Log("LoadInterstitialAd: " + unit, kDebug);
        Network->RequestInterstitial(
            unit,
            [this, ticket](const std::string& id) {
                // As in the rewarded slot, both tests are needed: one for answers to older loads,
                // one for repeated answers to this load.
                if (ticket != interstitialTicket || !interstitialLoading)
                    return;
                interstitialLoading = false;
                if (Blank(id)) {
                    interstitialAvailable = false;
                    interstitialAdId.clear();
                    ZorvanDebug::LogError("Interstitial ad loaded with an empty id");
                    return;
                }
                interstitialAdId = id;
                interstitialAvailable = true;
                ZorvanDebug::Log("Interstitial ad loaded: " + id, kDebug);
            },
            [this, ticket, fail](const std::string& error) {
                if (ticket != interstitialTicket || !interstitialLoading)
                    return;
                fail();
                ZorvanDebug::LogError("Interstitial ad failed to load: " + error);
            });
    } catch (const std::exception& e) {
        fail();
        ZorvanDebug::LogError(std::string("LoadInterstitialAd: ") + e.what());
    }
}

bool VideoADManager::IsRewardAdReady() const {
    return mediationInitialized && rewardAvailable && !rewardLoading && !rewardShowing && !rewardAdId.empty();
}

bool VideoADManager::IsInterstitialAdReady() const {
    return mediationInitialized && interstitialAvailable && !interstitialLoading && !interstitialShowing &&
           !interstitialAdId.empty();
}

bool VideoADManager::RewardAdReady() {
    return Me && Me->IsRewardAdReady();
}

// Shared end of a rewarded showing, whether it closed, failed or timed out. rewardShowing must be
// cleared before LoadRewardAd, which refuses to load during a showing, and the new ticket silences
// callbacks still to come from the finished ad.
void VideoADManager::EndRewardShowing(AdOutcome outcome) {
    rewardShowing = false;
    ++rewardTicket;
    // Moved out and cleared before it runs, so each showing reports its end once and the callback
    // may set up another showing without its own handler being wiped afterwards.
    auto onEnd = std::move(rewardOnEnd);
    rewardOnEnd = nullptr;
    LoadRewardAd();
    // A reward already granted outranks the way the showing ended: an ad that paid and then timed
    // out reports Rewarded, not Failed.
    if (onEnd)
        onEnd(rewardGranted ? AdOutcome::Rewarded : outcome);
}

bool VideoADManager::ShowRewardAd(const AdRequest& request, std::function<void(AdOutcome)> onEnd) {
    ZorvanDebug::Log("ShowRewardAd: initialised " + std::to_string(mediationInitialized) + ", available " +
                         std::to_string(rewardAvailable) + ", showing " + std::to_string(rewardShowing),
                     kDebug);
    if (!IsRewardAdReady()) {
        ZorvanDebug::LogWarning("ShowRewardAd: the rewarded ad is not ready");
        // A load already under way is left to finish; otherwise this failed attempt starts one for
        // the next try. `onEnd` is dropped without being called.
        if (!rewardLoading && !rewardShowing)
            LoadRewardAd();
        return false;
    }
    try {
        // Reset for each showing, since both the duplicate check and the final outcome read it.
        rewardGranted = false;
        rewardAvailable = false;
        rewardShowing = true;
        rewardSince = engine::Time::unscaledTime();
        rewardOnEnd = std::move(onEnd);
        // The id leaves the slot as the showing starts, so one loaded ad is shown at most once.
        // The clear() is needed because a moved-from string has no guaranteed content.
        const std::string id = std::move(rewardAdId);
        rewardAdId.clear();
        // A new ticket separates the showing from the load that filled the slot.
        const std::uint64_t ticket = ++rewardTicket;
        AdShowCallbacks callbacks;
        callbacks.OnImpression = [] { ZorvanDebug::Log("Rewarded ad impression", kDebug); };
        callbacks.OnClicked = [] { ZorvanDebug::Log("Rewarded ad clicked", kDebug); };
        callbacks.OnClosed = [this, ticket](AdCompletion completion) {
            if (ticket != rewardTicket || !rewardShowing)
                return;
            ZorvanDebug::Log(std::string("Rewarded ad closed: ") + AdCompletionName(completion), kDebug);
            EndRewardShowing(AdOutcome::Closed);
        };
        callbacks.OnFailed = [this, ticket](const std::string& message) {
            if (ticket != rewardTicket || !rewardShowing)
                return;
            ZorvanDebug::LogError("Rewarded ad failed to show: " + message);
            EndRewardShowing(AdOutcome::Failed);
        };
        // Has to arrive before OnClosed or OnFailed, because EndRewardShowing changes the ticket.
        // The request is captured by value, so the grant does not depend on the caller's object
        // still existing.
        callbacks.OnRewarded = [this, ticket, request] {
            if (ticket != rewardTicket || !rewardShowing)
                return;
            if (rewardGranted) {
                ZorvanDebug::LogWarning("Duplicate reward callback ignored");
                return;
            }
            // Set before FinalizeAD, so a second report is refused even if it arrives while the
            // grant is being applied. With the scripted RewardTwice step the first call pays and
            // the second only logs a warning.
            rewardGranted = true;
            ZorvanDebug::Log(std::string("Rewarded: ") + ADReasonName(request.Reason), kDebug);
            FinalizeAD(request);
        };
        Network->ShowRewarded(id, std::move(callbacks));
        return true;
    } catch (const std::exception& e) {
        // The caller learns of the failure from the false result, so its `onEnd` is discarded
        // rather than run.
        rewardShowing = rewardLoading = rewardAvailable = false;
        rewardAdId.clear();
        rewardOnEnd = nullptr;
        ZorvanDebug::LogError(std::string("ShowRewardAd: ") + e.what());
        if (mediationInitialized)
            LoadRewardAd();
        return false;
    }
}

// Counterpart of EndRewardShowing without an outcome to report: the flag is cleared first so that
// the reload is not refused.
void VideoADManager::EndInterstitialShowing() {
    interstitialShowing = false;
    ++interstitialTicket;
    LoadInterstitialAd();
}

bool VideoADManager::ShowInterstitialAd() {
    ZorvanDebug::Log("ShowInterstitialAd: initialised " + std::to_string(mediationInitialized) +
                         ", available " + std::to_string(interstitialAvailable) + ", showing " +
                         std::to_string(interstitialShowing),
                     kDebug);
    if (!IsInterstitialAdReady()) {
        ZorvanDebug::LogWarning("ShowInterstitialAd: the interstitial ad is not ready");
        if (!interstitialLoading && !interstitialShowing)
            LoadInterstitialAd();
        return false;
    }
    try {
        interstitialAvailable = false;
        interstitialShowing = true;
        interstitialSince = engine::Time::unscaledTime();
        const std::string id = std::move(interstitialAdId);
        interstitialAdId.clear();
        const std::uint64_t ticket = ++interstitialTicket;
        // The pacing restarts only when an ad really starts.
        MissionPlayCounter = 0;
        // Holds back the paced ShowInterstitial until CountCampaignRace clears it.
        interstitialSinceRace = true;
        AdShowCallbacks callbacks;
        callbacks.OnImpression = [] { ZorvanDebug::Log("Interstitial ad impression", kDebug); };
        callbacks.OnClicked = [] { ZorvanDebug::Log("Interstitial ad clicked", kDebug); };
        callbacks.OnClosed = [this, ticket](AdCompletion completion) {
            if (ticket != interstitialTicket || !interstitialShowing)
                return;
            ZorvanDebug::Log(std::string("Interstitial ad closed: ") + AdCompletionName(completion), kDebug);
            EndInterstitialShowing();
        };
        callbacks.OnFailed = [this, ticket](const std::string& message) {
            if (ticket != interstitialTicket || !interstitialShowing)
                return;
            ZorvanDebug::LogError("Interstitial ad failed to show: " + message);
            EndInterstitialShowing();
        };
        Network->ShowInterstitial(id, std::move(callbacks));
        return true;
    } catch (const std::exception& e) {
        interstitialShowing = interstitialLoading = interstitialAvailable = false;
        interstitialAdId.clear();
        ZorvanDebug::LogError(std::string("ShowInterstitialAd: ") + e.what());
        if (mediationInitialized)
            LoadInterstitialAd();
        return false;
    }
}

void VideoADManager::FinalizeAD(const AdRequest& request) {
    switch (request.Reason) {
    case ADReason::Gold:
    case ADReason::Oil:
    case ADReason::X2Reward:
        if (OnReward)
            OnReward(request);
        break;
    case ADReason::SpinWheel:
        if (OnWheelVideoWatched)
            OnWheelVideoWatched();
        break;
    // Other reasons grant nothing, yet the waiting screen below is still hidden.
    default:
        break;
    }
    if (WaitingScreen)
        WaitingScreen->Hide();
}

void VideoADManager::ShowRewardVideo(ADReason reason, int prize) {
    CurReason = reason;
    ZorvanDebug::Log(std::string("ShowRewardVideo : ") + ADReasonName(reason), kDebug);
    // Counted before the check for None, so a request without a reason still appears in analytics,
    // as "vid_req_None".
    ZorvanAnalytics::AddTag(std::string("vid_req_") + ADReasonName(reason), 1);
    if (reason == ADReason::None)
        return;
    const AdRequest request{reason, prize};
    // Does not play the ad itself: the request is handed to the waiting screen. It is copied into
    // the callback because the consent answer may come long after this method has returned.
    EnsureConsent([request] {
        if (WaitingScreen)
            WaitingScreen->Show(request);
    });
}

void VideoADManager::ShowInterstitial(int maxPlayCounter) {
    // With a limit of 5, a counter of 4 returns and 5 passes. After an ad resets the counter to 0,
    // five more campaign races are needed.
    if (MissionPlayCounter < maxPlayCounter)
        return;
    // At most one interstitial per return to the base.
    if (Me && Me->interstitialSinceRace)
        return;
    ShowInterstitial();
}

// Skips the pacing checks of the overload above. The request is counted and tagged before the
// region and ad system are checked, so the figures include requests that show nothing.
void VideoADManager::ShowInterstitial() {
    ++InterstitialRequests;
    CurReason = ADReason::Interstitial;
    ZorvanDebug::Log("ShowInterstitial : Interstitial", kDebug);
    ZorvanAnalytics::AddTag("vid_req_Interstitial", 1);
    if (!RegionShowsAds() || CommonDB::IntADSystem != ADSystem::Mediation)
        return;
    EnsureConsent([] {
        // Me is read when consent is settled, not when the ad was asked for, since the manager may
        // have gone or been replaced in between.
        if (Me)
            Me->ShowInterstitialAd();
    });
}

void VideoADManager::ReloadALLSystems() {
    ++ReloadRequests;
    if (!RegionShowsAds()) {
        ZorvanDebug::Log("ReloadALLSystems: no ad system is available in this region", kDebug);
        return;
    }
    const bool ready = RewardAdReady();
    ZorvanDebug::Log(std::string("ReloadALLSystems: rewarded ad ready ") + (ready ? "yes" : "no"), kDebug);
    // Readiness of the rewarded ad decides for both slots: when it is ready, no interstitial load
    // is started from here either.
    if (!Me || ready)
        return;
    // Each load returns at once if its slot is loading, showing or ready, so repeated reloads do
    // not send duplicate requests.
    Me->LoadRewardAd();
    Me->LoadInterstitialAd();
}

bool VideoADManager::AnyADSystemAvailable() {
    // Counts the rewarded ad alone; a ready interstitial does not make this true.
    return RegionShowsAds() && RewardAdReady();
}

void VideoADManager::CountCampaignRace() {
    // Counts even while no manager exists, because the counter is static; the per-manager flag
    // needs a live one.
    ++MissionPlayCounter;
    if (Me)
        Me->interstitialSinceRace = false;
}

bool VideoADManager::TestModeLabel() {
    return Me && Me->TestADUnits;
}

void VideoADManager::Update() {
    // Runs first, so an answer delivered this frame is taken before the time-outs below are tested
    // and is not lost to them.
    if (Network)
        Network->Update();
    if (!mediationInitialized)
        return;
    const double now = engine::Time::unscaledTime();
    // The comparison is strict: at exactly 30.0 seconds the load is still pending.
    if (rewardLoading && now - rewardSince > LoadTimeOut) {
        ZorvanDebug::LogError("Rewarded ad load timed out");
        rewardLoading = rewardAvailable = false;
        rewardAdId.clear();
        // Makes an answer arriving after the time-out stale, even if a new load has begun by then.
        ++rewardTicket;
    }
    if (interstitialLoading && now - interstitialSince > LoadTimeOut) {
        ZorvanDebug::LogError("Interstitial ad load timed out");
        interstitialLoading = interstitialAvailable = false;
        interstitialAdId.clear();
        ++interstitialTicket;
    }
    // rewardSince serves both limits because a slot is never loading and showing at once. Ending
    // the showing starts a new load, which sets it afresh.
    if (rewardShowing && now - rewardSince > ShowTimeOut) {
        ZorvanDebug::LogError("Rewarded ad showing timed out");
        EndRewardShowing(AdOutcome::Failed);
    }
    if (interstitialShowing && now - interstitialSince > ShowTimeOut) {
        ZorvanDebug::LogError("Interstitial ad showing timed out");
        EndInterstitialShowing();
    }
}
