// House ads played through the whole path: a rewarded request, the waiting screen, the house-ad
// network and the full-screen player, with pictures and a video made at test time.
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/ads/TestVideo.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/events/EventPicture.h"
#include "game/host/AndroidPlugin.h"
#include "game/host/DesktopHost.h"
#include "game/screens/rewards/GUILoadingAd.h"
#include "game/screens/rewards/HouseAdScreen.h"
#include "game/screens/rewards/RewardScreens.h"
#include "game/screens/rewards/WidgetPrivacyPolicy.h"

#include <fstream>

// Swaps the scripted network of AdsFixture for a real HouseAdNetwork and builds both the waiting
// screen and the player under one UI root. Hooks record events, opened links and requests that
// found no ad.
class HouseAdTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        house = std::make_shared<HouseAdNetwork>();
        // Joins both parts into one string such as "impression:poster", so comparing the vector
        // checks order and number of events together.
        house->OnEvent = [this](const std::string& event, const std::string& id) {
            events.push_back(event + ":" + id);
        };
        // Installed before any test calls StartAds, so the manager starts up with the house ads.
        VideoADManager::Network = house;
        engine::GameObject& root = world->CreateObject("UI Root");
        root.AddComponent<engine::UIRoot>();
        waiting = GUILoadingAd::Build(root);
        player = HouseAdScreen::Build(root);
        GUILoadingAd::OnNotAvailable = [this] { ++notAvailable; };
        HouseAdScreen::OpenLink = [this](const std::string& url) { opened.push_back(url); };
        ZorvanAnalytics::SetTag("gdpr_consent", 1);
    }
    // Both hooks are static and capture this fixture; left set, they would point to a destroyed
    // object in the next test.
    void TearDown() override {
        GUILoadingAd::OnNotAvailable = nullptr;
        HouseAdScreen::OpenLink = nullptr;
        AdsFixture::TearDown();
    }

    // A picture ad whose pixels are all `grey`.
    HouseAd Picture(const std::string& id, int length, int closeAfter = -1, const std::string& link = "") {
        EventTexture t;
        t.Width = 16;
        t.Height = 8;
        // Four bytes per pixel: 16 * 8 * 4 = 512 values, matching the width and height set above.
        t.Rgba.assign(16 * 8 * 4, 200);
        HouseAd ad;
        // With closeAfter at -1 the close button is not offered; a value of 2 offers it after two
        // seconds.
        ad.Entry = {id, "rewarded", id + ".jpg", length, closeAfter, link};
        ad.File = temp->Path() / (id + ".jpg");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the ad is returned.
        std::ofstream(ad.File, std::ios::binary) << EventPicture::EncodeJpeg(t);
        return ad;
    }
    // The ads are handed over before StartAds, so they are already in place when the manager looks
    // for one to load.
    void Start(std::vector<HouseAd> ads) {
        house->Ads = std::move(ads);
        StartAds();
    }

    std::shared_ptr<HouseAdNetwork> house;
    GUILoadingAd* waiting = nullptr;
    HouseAdScreen* player = nullptr;
    std::vector<std::string> events, opened;
    int notAvailable = 0;
};

// The countdown rounds up what is left. After 5 frames nearly 3 seconds remain and it reads "3";
// 1.5 seconds later about 1.4 remain and it reads "2". The last 2 seconds pass the end, which
// brings the reward and the completion event.
TEST_F(HouseAdTest, APictureAdPlaysItsLengthOnUnscaledTimeThenPaysOnce) {
    Start({Picture("poster", 3)});
    ASSERT_TRUE(manager->IsRewardAdReady());
    engine::Time::SetTimeScale(0); // a paused game does not stop the ad
    VideoADManager::ShowRewardVideo(ADReason::Gold);
    runner->RunFrames(5);
    ASSERT_TRUE(player->Playing);
    EXPECT_EQ(player->lblCountdown->text, "3");
    EXPECT_FALSE(player->btnClose->activeSelf());
    ASSERT_NE(player->texCreative->texture, nullptr);
    EXPECT_EQ(player->texCreative->texture->width(), 16);
    EXPECT_EQ(events, std::vector<std::string>{"impression:poster"});
    runner->RunSeconds(1.5);
    EXPECT_EQ(player->lblCountdown->text, "2");
    EXPECT_TRUE(rewards.empty());
    runner->RunSeconds(2.0);
    // The time scale is global, so it is put back as soon as the timed part is over.
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(player->Playing);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Reason, ADReason::Gold);
    EXPECT_EQ(events, (std::vector<std::string>{"impression:poster", "completion:poster"}));
    EXPECT_FALSE(waiting->Active);
    EXPECT_EQ(notAvailable, 0);
}

// The ad lasts 10 seconds and may be closed after 2. Close does nothing at 1 second and ends the
// ad at about 2.5, long before its length is up, so the events hold the impression and the click
// but no completion.
TEST_F(HouseAdTest, CloseIsOfferedOnlyWhenAllowedAndAnEarlyClosePaysNothing) {
    Start({Picture("promo", 10, 2, "https://example.org/game")});
    VideoADManager::ShowRewardVideo(ADReason::Oil);
    runner->RunSeconds(1.0);
    ASSERT_TRUE(player->Playing);
    player->Close(); // not yet allowed
    EXPECT_TRUE(player->Playing);
    EXPECT_FALSE(player->btnClose->activeSelf());
    // A tap reports the click and opens the link but does not end the ad: the close button still
    // appears afterwards.
    player->Tap();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/game"});
    runner->RunSeconds(1.5);
    EXPECT_TRUE(player->btnClose->activeSelf());
    player->Close();
    runner->RunSeconds(1.0);
    EXPECT_FALSE(player->Playing);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"impression:promo", "click:promo"}));
    EXPECT_FALSE(waiting->Active);
}

TEST_F(HouseAdTest, AVideoAdShowsItsPicturesInTurnWithItsSound) {
    std::string error;
    HouseAd ad;
    // The entry claims 5 seconds, deliberately longer than the video, so the end seen below can't
    // come from this number.
    ad.Entry = {"clip", "rewarded", "clip.mp4", 5, -1, ""};
    ad.File = temp->Path() / "clip.mp4";
    ASSERT_TRUE(WriteTestVideo(ad.File, TestVideoSpec{}, error)) << error;
    Start({ad});
    VideoADManager::ShowRewardVideo(ADReason::X2Reward, 300);
    runner->RunFrames(5);
    ASSERT_TRUE(player->Playing);
    ASSERT_NE(player->texCreative->texture, nullptr);
    const int first = player->texCreative->texture->GetPixel(0, 0).r;
    ASSERT_NE(player->sound->clip, nullptr);
    EXPECT_NEAR(player->sound->clip->length(), 1.0, 0.1);
    runner->RunSeconds(0.6);
    // The first pixel has grown brighter by more than 40, so the player has moved on to a later
    // picture and is not holding the first.
    EXPECT_GT(player->texCreative->texture->GetPixel(0, 0).r, first + 40);
    // The video lasts a second: it ends there, watched, whatever the manifest's length.
    runner->RunSeconds(1.0);
    EXPECT_FALSE(player->Playing);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Prize, 300);
}

TEST_F(HouseAdTest, ACreativeThatDoesNotPlayEndsInNotAvailable) {
    HouseAd broken = Picture("broken", 3);
    // Picture has written a valid JPEG; truncating it leaves the entry intact and spoils just the
    // content, so the failure comes from the creative itself.
    std::ofstream(broken.File, std::ios::binary | std::ios::trunc) << "not a picture";
    Start({broken});
    VideoADManager::ShowRewardVideo(ADReason::Gold);
    runner->RunSeconds(1.0);
    EXPECT_FALSE(player->Playing);
    EXPECT_EQ(notAvailable, 1);
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(waiting->Active);
}

TEST_F(HouseAdTest, NoAdForTheSlotLeavesItEmpty) {
    HouseAd interstitial = Picture("between", 3);
    // Picture makes rewarded ads, so the slot is changed afterwards. The second check shows that
    // the ad was kept, under its own slot alone.
    interstitial.Entry.slot = "interstitial";
    Start({interstitial});
    EXPECT_FALSE(manager->IsRewardAdReady());
    EXPECT_TRUE(manager->IsInterstitialAdReady());
}

namespace {

// The desktop's services, recording what it was asked to open.
struct OpenedServices : DesktopServices {
    void Toast(const std::string&) override {}
    int Ask(const std::string&, const std::string&, const std::vector<std::string>&) override { return -1; }
    // Reports success and keeps the addresses in the order they were opened, which the test
    // compares.
    bool OpenURL(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool SetClipboard(const std::string&) override { return false; }
    void Quit() override {}
    std::vector<std::string> urls;
};

} // namespace

// Calls the player and the popup directly, without a request, and follows their links down to the
// host's services.
TEST_F(HouseAdTest, AnAdsLinkAndTheFullPrivacyPolicyOpenInTheHostsBrowser) {
    OpenedServices services;
    // The host is built on services, which is declared first and therefore outlives it.
    DesktopHost host(services);
    AndroidPlugin::MainActivity = &host;
    // This replaces the OpenLink recorder from SetUp, so the tapped link reaches the services and
    // not the fixture's list.
    RegisterRewardScreens(); // the screens' hooks as the game installs them
    const HouseAd ad = Picture("promo", 3, 1, "https://example.org/moto");
    int clicks = 0;
    // The first callback reports a tap, the second the ad's end, which does not matter here.
    player->Play(
        ad, [&clicks] { ++clicks; }, [](HouseAdEnd) {});
    player->Tap();
    EXPECT_EQ(clicks, 1);
    GameDic::Store.PrivacyPolicyURL = "https://example.org/privacy";
    engine::GameObject& root = world->CreateObject("Popups");
    root.AddComponent<engine::UIRoot>();
    WidgetPrivacyPolicy::Build(root)->btnFullPrivacyPolicy_Clicked();
    EXPECT_EQ(services.urls,
              (std::vector<std::string>{"https://example.org/moto", "https://example.org/privacy"}));
    // The host is a local object, so the global pointer to it must be cleared before the test
    // returns.
    AndroidPlugin::MainActivity = nullptr;
    // Cleared here because this fixture's TearDown resets just its own two hooks.
    WidgetPrivacyPolicy::OpenURL = nullptr;
}
