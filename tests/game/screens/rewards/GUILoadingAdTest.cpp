// The waiting screen over the scripted network: the steps over the configured systems, the
// message when they run out, and a request that ends with its one showing.
#include "tests/game/ads/AdsFixture.h"

#include "engine/ui/UIRoot.h"
#include "game/screens/rewards/GUILoadingAd.h"

// Puts the real waiting screen over the scripted network of AdsFixture and records when and how
// often a request ends without an ad. Rewards and wheel spins are recorded by the base.
class LoadingAdTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::GameObject& root = world->CreateObject("UI Root");
        root.AddComponent<engine::UIRoot>();
        screen = GUILoadingAd::Build(root);
        ASSERT_NE(screen, nullptr);
        // The hook is static and captures this fixture, so TearDown must clear it before the
        // object goes.
        GUILoadingAd::OnNotAvailable = [this] {
            ++notAvailable;
            notAvailableAt = engine::Time::time();
        };
        // With the consent answer already stored, a request goes straight to the ads and does not
        // stop to ask.
        ZorvanAnalytics::SetTag("gdpr_consent", 1);
    }
    void TearDown() override {
        GUILoadingAd::OnNotAvailable = nullptr;
        AdsFixture::TearDown();
    }
    // A rewarded request made at the current time.
    void Request(ADReason reason, int prize = 0) {
        // Taken before the call, because a request can end in OnNotAvailable inside
        // ShowRewardVideo itself.
        requestedAt = engine::Time::time();
        VideoADManager::ShowRewardVideo(reason, prize);
    }

    GUILoadingAd* screen = nullptr;
    // Counts up over the whole test, so a test that loops over cases sets it back to 0 before each
    // request.
    int notAvailable = 0;
    double notAvailableAt = 0, requestedAt = 0;
};

TEST_F(LoadingAdTest, AWatchedVideoPaysOnceAndEndsTheScreen) {
    StartAds();
    // The network reports the reward twice for one showing; a single wheel spin below means the
    // repeat was dropped.
    network->Shows = {ScriptedAdNetwork::Show::RewardTwice};
    Request(ADReason::SpinWheel);
    EXPECT_TRUE(screen->Active);
    runner->RunSeconds(1.0);
    EXPECT_EQ(wheelSpins, 1);
    EXPECT_FALSE(screen->Active);
    EXPECT_EQ(notAvailable, 0);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("vid_req_SpinWheel", 0), 1);
}

TEST_F(LoadingAdTest, TheTimersStandStillWhileTheAdShows) {
    StartAds();
    // The runner makes 60 frames a second. With a delay of 5 seconds, for example, the ad would
    // show for 420 frames, or 7 seconds, and the 8-second run would end one second after it.
    network->ShowFrames = static_cast<int>(60 * (CommonDB::ADSystemDelay + 2)); // longer than the wait
    Request(ADReason::Gold);
    runner->RunSeconds(CommonDB::ADSystemDelay + 3);
    EXPECT_EQ(notAvailable, 0);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Reason, ADReason::Gold);
    EXPECT_FALSE(screen->Active);
}

TEST_F(LoadingAdTest, AnEarlyCloseEndsTheRequestWithoutASecondShowing) {
    StartAds();
    network->Shows = {ScriptedAdNetwork::Show::CloseEarly};
    Request(ADReason::Oil);
    // Three full delays leave ample time for a second showing, had the early close been taken as a
    // reason to try again.
    runner->RunSeconds(CommonDB::ADSystemDelay * 3);
    EXPECT_EQ(network->ShownIds.size(), 1u);
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(screen->Active);
}

// CurReason is shared static state and is overwritten while the video is still pending, so reason
// and prize must travel with the request.
TEST_F(LoadingAdTest, TheDoubledPrizeIsTheOneAskedFor) {
    StartAds();
    Request(ADReason::X2Reward, 750);
    // A later request (another race's ending) cannot change it.
    VideoADManager::CurReason = ADReason::Gold;
    runner->RunSeconds(1.0);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Reason, ADReason::X2Reward);
    EXPECT_EQ(rewards[0].Prize, 750);
}

TEST_F(LoadingAdTest, NoSystemsMeansNotAvailableAtOnce) {
    StartAds();
    CommonDB::ADSystems.clear();
    Request(ADReason::Gold);
    // Checked before any frame runs: with an empty list the answer comes within the request
    // itself.
    EXPECT_EQ(notAvailable, 1);
    EXPECT_FALSE(screen->Active);
    runner->RunSeconds(1.0);
    EXPECT_TRUE(network->ShownIds.empty());
    EXPECT_TRUE(rewards.empty());
}

TEST_F(LoadingAdTest, NetworksThatFailOrNeverAnswerEndInNotAvailable) {
    struct Case {
        const char* name;
        ScriptedAdNetwork::Load load;
        ScriptedAdNetwork::Show show;
    };
    for (const Case& c :
         {Case{"load fails", ScriptedAdNetwork::Load::Fail, ScriptedAdNetwork::Show::Watch},
          Case{"load unanswered", ScriptedAdNetwork::Load::NeverAnswer, ScriptedAdNetwork::Show::Watch},
          Case{"show fails", ScriptedAdNetwork::Load::Succeed, ScriptedAdNetwork::Show::Fail}}) {
        SCOPED_TRACE(c.name);
        network->DefaultLoad = c.load;
        network->DefaultShow = c.show;
        // Cleared so that StartAds sets the network up again under this round's script.
        manager->mediationInitialized = false;
        StartAds();
        notAvailable = 0;
        Request(ADReason::Gold);
        runner->RunSeconds(CommonDB::ADSystemDelay + 1);
        EXPECT_EQ(notAvailable, 1);
        EXPECT_FALSE(screen->Active);
        EXPECT_TRUE(rewards.empty());
    }
}

// StartAds is not called, so no system has an ad to show and each one uses up its delay. Three
// systems wait 3 delays in all, while an exclusive one ends the request after 1; the run of 4
// covers both.
TEST_F(LoadingAdTest, EverySystemIsTriedForItsDelayUnlessOneIsExclusive) {
    GameDic::Store.Region = MarketRegion::World;
    CommonDB::ADSystems = {ADSystem::Mediation, ADSystem::HouseAds, ADSystem::AdMob};
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive);
        CommonDB::ExclusiveAd = exclusive;
        notAvailable = 0;
        Request(ADReason::Gold);
        runner->RunSeconds(CommonDB::ADSystemDelay * 4);
        // Stops here on failure, since notAvailableAt would otherwise hold an old time or none.
        ASSERT_EQ(notAvailable, 1);
        const double waited = notAvailableAt - requestedAt;
        const double expected = CommonDB::ADSystemDelay * (exclusive ? 1 : 3);
        EXPECT_NEAR(waited, expected, 0.1);
    }
    EXPECT_TRUE(network->ShownIds.empty());
}
