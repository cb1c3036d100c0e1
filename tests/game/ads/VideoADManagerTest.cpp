// The manager on a scripted network: consent, both slots, duplicate and redirected rewards,
// time-outs of loads and showings, interstitial pacing and test units.
#include "tests/game/ads/AdsFixture.h"

#include <string>

namespace {

// Returns the raw JSON text of the tag, which tells a tag that was not stored from a stored
// refusal of 0.
std::string Consent() {
    return ZorvanAnalytics::AnalyticsDic.contains("gdpr_consent")
               ? ZorvanAnalytics::AnalyticsDic["gdpr_consent"].dump()
               : "unset";
}

} // namespace

// Having no answer reads as -1 and is passed to the network as not personalised, without being
// written to the store. The history therefore holds one false from setup, then one entry for each
// SetConsent call.
TEST_F(AdsFixture, SetUpStoresNoAnswerAndPassesEveryAnswerToTheNetwork) {
    StartAds();
    EXPECT_EQ(Consent(), "unset");
    EXPECT_EQ(VideoADManager::Consent(), -1);
    ASSERT_TRUE(network->Initialised);
    EXPECT_EQ(network->PersonalisedHistory, std::vector<bool>{false});
    EXPECT_TRUE(manager->IsRewardAdReady());
    EXPECT_TRUE(manager->IsInterstitialAdReady());

    VideoADManager::SetConsent(false);
    EXPECT_EQ(VideoADManager::Consent(), 0);
    VideoADManager::SetConsent(true);
    EXPECT_EQ(VideoADManager::Consent(), 1);
    EXPECT_EQ(network->PersonalisedHistory, (std::vector<bool>{false, false, true}));
}

// The tag has to be stored before StartAds, because setup reads it; the single true shows that no
// default was sent first.
TEST_F(AdsFixture, AStoredAcceptanceIsPassedAtSetUp) {
    ZorvanAnalytics::SetTag("gdpr_consent", 1);
    StartAds();
    EXPECT_EQ(network->PersonalisedHistory, std::vector<bool>{true});
}

TEST_F(AdsFixture, ConsentIsAskedOnceBeforeTheFirstAdOfEitherKind) {
    StartAds();
    int asked = 0;
    std::function<void()> pending;
    // The hook receives the rest of the request as a function. Keeping it instead of calling it
    // plays a player who has not answered yet.
    VideoADManager::OnConsentNeeded = [&](std::function<void()> then) {
        ++asked;
        pending = std::move(then);
    };
    // An interstitial first: nothing shows until the player answers.
    VideoADManager::ShowInterstitial();
    runner->RunFrames(2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(network->ShownIds.empty());
    // The answer is stored before the request goes on. Even a refusal lets the ad show; it only
    // changes what the network is told about personalisation.
    VideoADManager::SetConsent(false);
    pending();
    EXPECT_EQ(network->ShownIds.size(), 1u);
    runner->RunFrames(10);
    // Answered: a rewarded request goes on without asking.
    bool ran = false;
    // With an answer stored the function runs inside the call, so no frames are needed before the
    // check.
    VideoADManager::EnsureConsent([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(asked, 1);
}

TEST_F(AdsFixture, TheWorldRegionSetsNothingUpAndAsksNothing) {
    GameDic::Store.Region = MarketRegion::World;
    // SetUp already ran Init for the other region, so Init is called again after the change. The
    // counter then starts at 0 instead of the 1000 seen where ads are shown.
    manager->Init();
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 0);
    manager->InitADSystems();
    runner->RunFrames(3);
    EXPECT_FALSE(network->Initialised);
    EXPECT_FALSE(VideoADManager::AnyADSystemAvailable());
    int asked = 0;
    VideoADManager::OnConsentNeeded = [&](const std::function<void()>&) { ++asked; };
    VideoADManager::ShowInterstitial();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(network->ShownIds.empty());
}

TEST_F(AdsFixture, TwoRewardCallbacksPayOnceAndTheCapturedReasonAndPrizeArePaid) {
    ZorvanAnalytics::SetTag("gdpr_consent", 1);
    StartAds();
    // Makes the network report the reward twice for one showing; one payment and one outcome are
    // expected.
    network->Shows = {ScriptedAdNetwork::Show::RewardTwice};
    std::vector<AdOutcome> ends;
    ASSERT_TRUE(manager->ShowRewardAd({ADReason::X2Reward, 480}, [&](AdOutcome o) { ends.push_back(o); }));
    // An interstitial asked for meanwhile changes the latest reason, not this reward's.
    VideoADManager::ShowInterstitial();
    // CurReason is shared by both kinds of ad, so paying from it would give the wrong reason here.
    // The reward must use the request passed to ShowRewardAd.
    EXPECT_EQ(VideoADManager::CurReason, ADReason::Interstitial);
    runner->RunFrames(10);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Reason, ADReason::X2Reward);
    EXPECT_EQ(rewards[0].Prize, 480);
    EXPECT_EQ(ends, std::vector<AdOutcome>{AdOutcome::Rewarded});
    // The next rewarded ad is being loaded, then ready.
    runner->RunFrames(3);
    EXPECT_TRUE(manager->IsRewardAdReady());
}

TEST_F(AdsFixture, AnEarlyCloseOrAFailedShowingPaysNothing) {
    ZorvanAnalytics::SetTag("gdpr_consent", 1);
    StartAds();
    // The second pass depends on the first: its ad is the one loaded again after the early close.
    // The rewards list is not cleared between them, so it must stay empty through both.
    for (auto show : {ScriptedAdNetwork::Show::CloseEarly, ScriptedAdNetwork::Show::Fail}) {
        network->Shows = {show};
        std::vector<AdOutcome> ends;
        ASSERT_TRUE(manager->ShowRewardAd({ADReason::Gold, 0}, [&](AdOutcome o) { ends.push_back(o); }));
        runner->RunFrames(10);
        EXPECT_TRUE(rewards.empty());
        EXPECT_EQ(ends, std::vector<AdOutcome>{show == ScriptedAdNetwork::Show::Fail ? AdOutcome::Failed
                                                                                     : AdOutcome::Closed});
        EXPECT_FALSE(manager->rewardShowing);
        EXPECT_TRUE(manager->IsRewardAdReady());
    }
}

TEST_F(AdsFixture, ALoadOrAShowingThatIsNeverAnsweredTimesOut) {
    // Scripted loads are used up in order and the rewarded slot asks first, so this one hits the
    // rewarded ad. Once the list is empty, loads succeed.
    network->Loads = {ScriptedAdNetwork::Load::NeverAnswer};
    StartAds();
    EXPECT_TRUE(manager->rewardLoading);
    // One second beyond the limit, so the test does not depend on how frame times add up. A
    // timed-out load is not retried by itself.
    runner->RunSeconds(VideoADManager::LoadTimeOut + 1);
    EXPECT_FALSE(manager->rewardLoading);
    EXPECT_FALSE(manager->IsRewardAdReady());
    VideoADManager::ReloadALLSystems(); // the next trigger loads again
    runner->RunFrames(3);
    ASSERT_TRUE(manager->IsRewardAdReady());

    network->Shows = {ScriptedAdNetwork::Show::NeverAnswer};
    std::vector<AdOutcome> ends;
    ASSERT_TRUE(manager->ShowRewardAd({ADReason::Oil, 0}, [&](AdOutcome o) { ends.push_back(o); }));
    // The unanswered showing ends as Failed and pays nothing; the manager must also release the
    // slot, or no later rewarded ad could start.
    runner->RunSeconds(VideoADManager::ShowTimeOut + 1);
    EXPECT_FALSE(manager->rewardShowing);
    EXPECT_EQ(ends, std::vector<AdOutcome>{AdOutcome::Failed});
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(manager->IsRewardAdReady()); // loaded again after the failure
}

TEST_F(AdsFixture, ReloadingKeepsAReadyInterstitial) {
    // The rewarded load fails and the interstitial load succeeds, leaving one empty and one filled
    // slot for the reload to tell apart.
    network->Loads = {ScriptedAdNetwork::Load::Fail, ScriptedAdNetwork::Load::Succeed};
    StartAds();
    ASSERT_FALSE(manager->IsRewardAdReady());
    ASSERT_TRUE(manager->IsInterstitialAdReady());
    const std::string ready = manager->interstitialAdId;
    const std::size_t requests = network->RequestedUnits.size();
    VideoADManager::ReloadALLSystems();
    runner->RunFrames(3);
    EXPECT_EQ(manager->interstitialAdId, ready);
    EXPECT_EQ(network->RequestedUnits.size(), requests + 1); // the rewarded ad only
    EXPECT_EQ(network->RequestedUnits.back(), "unit-rewarded");
}

TEST_F(AdsFixture, InterstitialsComeEveryIntADMissionCountRacesOncePerReturn) {
    ZorvanAnalytics::SetTag("gdpr_consent", 1);
    StartAds();
    // The counter starts far above the interval of 3, so the first return to base already shows an
    // ad.
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 1000);
    // Plays one return to base and gives the number of ads it showed. The frames between the two
    // calls let the first ad close and the next one load, so a missing second ad is not merely a
    // slot that was empty.
    const auto returnToBase = [&](bool levelUp) {
        const std::size_t before = network->ShownIds.size();
        VideoADManager::ShowInterstitial(CommonDB::IntADMissionCount);
        runner->RunFrames(10); // watched, closed, the next one loaded
        if (levelUp)
            VideoADManager::ShowInterstitial(0); // the level-up popup's call
        runner->RunFrames(10);
        return network->ShownIds.size() - before;
    };
    VideoADManager::CountCampaignRace();
    EXPECT_EQ(returnToBase(true), 1u); // a level-up on the same return adds none
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 0);
    // The counter was just reset to 0, so races 1 and 2 leave it below 3, race 3 reaches 3 and
    // shows an ad, and race 6 does the same after the next reset.
    for (int race = 1; race <= 6; ++race) {
        VideoADManager::CountCampaignRace();
        EXPECT_EQ(returnToBase(false), race % 3 == 0 ? 1u : 0u) << "race " << race;
    }
    // A level-up alone shows one.
    VideoADManager::CountCampaignRace();
    // After race 6 the counter is 0 again and this race makes it 1. That is too low for the paced
    // call, so the one ad comes from the call with 0.
    EXPECT_EQ(returnToBase(true), 1u);
}

TEST_F(AdsFixture, PacingRestartsOnlyWhenAnInterstitialReallyStarts) {
    ZorvanAnalytics::SetTag("gdpr_consent", 1);
    // The first answer goes to the rewarded slot and the second to the interstitial, which is
    // therefore empty at the first attempt.
    network->Loads = {ScriptedAdNetwork::Load::Succeed, ScriptedAdNetwork::Load::Fail};
    StartAds();
    ASSERT_FALSE(manager->IsInterstitialAdReady());
    VideoADManager::CountCampaignRace();
    VideoADManager::ShowInterstitial(CommonDB::IntADMissionCount);
    runner->RunFrames(3);
    EXPECT_TRUE(network->ShownIds.empty());
    // The failed attempt must not reset the counter; otherwise the player's due ad would be put
    // off by another three races.
    EXPECT_GE(VideoADManager::MissionPlayCounter, CommonDB::IntADMissionCount);
    // The failed show attempt reloaded the slot: the next return shows it.
    ASSERT_TRUE(manager->IsInterstitialAdReady());
    VideoADManager::CountCampaignRace();
    VideoADManager::ShowInterstitial(CommonDB::IntADMissionCount);
    // Checked without running frames: the showing starts, and the counter is reset, inside the
    // call.
    EXPECT_EQ(network->ShownIds.size(), 1u);
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 0);
}

TEST_F(AdsFixture, TestModeUsesTheNetworksTestUnits) {
    // Set before StartAds because the units are chosen when the loads are requested. The label, by
    // contrast, follows the flag at once, as the last check shows.
    manager->TestADUnits = true;
    StartAds();
    EXPECT_TRUE(network->TestMode);
    EXPECT_EQ(network->RequestedUnits, (std::vector<std::string>{"test-rewarded", "test-interstitial"}));
    EXPECT_TRUE(VideoADManager::TestModeLabel());
    manager->TestADUnits = false;
    EXPECT_FALSE(VideoADManager::TestModeLabel());
}

TEST_F(AdsFixture, ABlankUnitOrABlankAdIdLeavesTheSlotEmpty) {
    // A unit of spaces counts as blank and is not requested, so the single scripted load goes to
    // the interstitial, whose blank id must not count as a ready ad.
    CommonDB::AdSystemKeys[0].RewardVideo = "  ";
    network->Loads = {ScriptedAdNetwork::Load::BlankId};
    StartAds();
    EXPECT_FALSE(manager->IsRewardAdReady());
    EXPECT_FALSE(manager->IsInterstitialAdReady());
    EXPECT_EQ(network->RequestedUnits, std::vector<std::string>{"unit-interstitial"});
}

TEST_F(AdsFixture, AnswersPendingForAManagerThatWentAwayReachNoOne) {
    // StartAds is not used because it would run frames and let the answers arrive while the old
    // manager still exists.
    manager->InitADSystems(); // both loads asked, not yet answered
    world->Destroy(&manager->gameObject());
    runner->RunFrames(1);
    engine::GameObject& next = world->CreateObject("VideoADManager");
    // The old pointer is invalid once its object is destroyed, so the fixture's member is replaced
    // before anything uses it.
    manager = &next.AddComponent<VideoADManager>();
    manager->Init();
    runner->RunFrames(5); // the old answers are gone; the new manager starts clean
    // An answer delivered to the new manager by mistake would have filled this slot, since it has
    // not asked for ads yet.
    EXPECT_FALSE(manager->rewardAvailable);
    manager->InitADSystems();
    runner->RunFrames(3);
    EXPECT_TRUE(manager->IsRewardAdReady());
}
