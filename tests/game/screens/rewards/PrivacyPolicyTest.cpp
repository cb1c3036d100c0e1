// The consent popup asked by the ad manager before the first ad: two pages, the answer stored as
// given and passed to the network, the waiting request going on either way.
#include "tests/game/ads/AdsFixture.h"

#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/menus/GUIManager.h"
#include "game/screens/rewards/WidgetPrivacyPolicy.h"

// Builds a small menu with a real GUIManager and two popups: the consent popup and a plain
// MenuWidget for the video reward, of which the tests need no more than that it opens.
class PrivacyPolicyTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::GameObject& object = world->CreateObject("UIManager");
        // Kept inactive while it is put together, so the manager starts with its UI root and popup
        // list already filled in.
        object.SetActive(false);
        gui = &object.AddComponent<GUIManager>();
        engine::GameObject& root = world->CreateObject("UI Root", &object);
        root.AddComponent<engine::UIRoot>();
        gui->_UIRoot = &root;
        popup = WidgetPrivacyPolicy::Build(root);
        engine::GameObject& video = world->CreateObject("Video Reward", &root);
        video.AddComponent<engine::UIWidget>();
        videoReward = &video.AddComponent<MenuWidget>();
        gui->PopupStructs = {{"PrivacyPolicy", POPUP::PrivacyPolicy, popup, POPUP::None},
                             {"VideoReward", POPUP::VideoReward, videoReward, POPUP::None}};
        object.SetActive(true);
        runner->RunSeconds(1.0);
        WidgetPrivacyPolicy::Register();
        // Set after Register, so this recorder is the hook in force during the tests.
        WidgetPrivacyPolicy::OpenURL = [this](const std::string& url) { opened.push_back(url); };
    }
    void TearDown() override {
        WidgetPrivacyPolicy::OpenURL = nullptr;
        AdsFixture::TearDown();
    }

    GUIManager* gui = nullptr;
    WidgetPrivacyPolicy* popup = nullptr;
    MenuWidget* videoReward = nullptr;
    std::vector<std::string> opened;
};

// Each round begins unanswered: the stored tags, the network's history and the initialised flag
// are all cleared. Without that the second round would find the first answer and not ask.
TEST_F(PrivacyPolicyTest, TheFirstAdWaitsForTheAnswerWhichIsStoredAndPassedOn) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        network->PersonalisedHistory.clear();
        manager->mediationInitialized = false;
        StartAds();
        // ShownIds keeps growing over both rounds, so each round counts from its own starting
        // size.
        const std::size_t shown = network->ShownIds.size();
        VideoADManager::ShowInterstitial();
        runner->RunSeconds(1.0);
        ASSERT_EQ(GUIManager::CurrentPopupValue(), POPUP::PrivacyPolicy);
        EXPECT_EQ(network->ShownIds.size(), shown); // nothing before the answer
        EXPECT_TRUE(popup->objFirstPage->activeSelf());
        popup->btnMoreInfo_Clicked();
        EXPECT_FALSE(popup->objFirstPage->activeSelf());
        EXPECT_TRUE(popup->objSecondPage->activeSelf());
        popup->btnFullPrivacyPolicy_Clicked();
        popup->btnBack_Clicked();
        EXPECT_TRUE(popup->objFirstPage->activeSelf());
        accept ? popup->btnAccept_Clicked() : popup->btnDecline_Clicked();
        EXPECT_EQ(VideoADManager::Consent(), accept ? 1 : 0);
        // The network starts with false before anyone has answered and then gets the answer:
        // {false, true} after accepting, {false, false} after declining.
        EXPECT_EQ(network->PersonalisedHistory, (std::vector<bool>{false, accept}));
        // No frame has run since the click, so the waiting interstitial is shown from within the
        // answer.
        EXPECT_EQ(network->ShownIds.size(), shown + 1); // the interstitial went on
        runner->RunSeconds(1.0);
        // Answered: never asked again.
        VideoADManager::CountCampaignRace();
        VideoADManager::ShowInterstitial();
        // The next ad shows within the call, with no popup in between.
        EXPECT_EQ(network->ShownIds.size(), shown + 2);
    }
    EXPECT_EQ(opened.size(), 2u); // the full policy, once per round
}

// The popup is opened directly, with no ad request waiting behind it. Declining stores 0 and still
// leads on to the video reward.
TEST_F(PrivacyPolicyTest, AsTheWheelsStandInItOpensTheVideoRewardAfterADecline) {
    GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, "shop");
    runner->RunSeconds(1.0);
    popup->btnDecline_Clicked();
    runner->RunSeconds(1.0);
    EXPECT_EQ(GUIManager::CurrentPopupValue(), POPUP::VideoReward);
    EXPECT_EQ(VideoADManager::Consent(), 0);
}
