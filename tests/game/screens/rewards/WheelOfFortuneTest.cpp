// The wheel of fortune on the real ad path (the waiting screen and a scripted network): the
// sections the wheel has when the layout's faces and the database disagree, the labels against
// what a spin credits, the wheel coming to rest on the section it paid, the owed spin stored the
// moment the video is watched, the first spin on the first section, the cool-down.
#include "tests/game/ads/AdsFixture.h"
#include "tests/support/ShippedDatabase.h"

#include "engine/core/Random.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuText.h"
#include "game/profile/GameClient.h"
#include "game/screens/rewards/GUILoadingAd.h"
#include "game/screens/rewards/GUISpinWheelContainer.h"
#include "game/screens/rewards/WidgetWheelOfFortune.h"

#include <cmath>

namespace {

std::vector<CommonDB::WOFSection> Sections(int n) {
    std::vector<CommonDB::WOFSection> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)].Kind = i % 3 == 2 ? 3 : 1 + i % 2;
        out[static_cast<std::size_t>(i)].Amount = 7 + 13 * i;
    }
    return out;
}

float Wrapped(float degrees) {
    const float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

} // namespace

class WheelOfFortuneTest : public AdsFixture {
protected:
    void SetUp() override {
        test_support::LoadShippedDatabaseOnce(); // the profile's defaults
        AdsFixture::SetUp();
        savedSections = CommonDB::WOFSections;
        GameManager::Client = std::make_shared<GameClient>(false);
        ZorvanAnalytics::SetTag("gdpr_consent", 1);
        root = &world->CreateObject("UI Root");
        root->AddComponent<engine::UIRoot>();
        GUILoadingAd::Build(*root);
        WidgetWheelOfFortune::Register(); // the ad manager's hook for a watched wheel video
        StartAds();
    }
    void TearDown() override {
        CommonDB::WOFSections = savedSections;
        GameManager::Client.reset();
        AdsFixture::TearDown();
    }
    WidgetWheelOfFortune& Open(int sections) {
        CommonDB::WOFSections = Sections(sections);
        engine::GameObject& object = MenuLayouts::Build("videoreward", *root);
        auto& w = object.AddComponent<WidgetWheelOfFortune>();
        w.SetData("");
        return w;
    }
    GameClient& Me() { return *GameManager::Client; }
    // Presses the button and runs until the wheel has stopped.
    void WatchAndSpin(WidgetWheelOfFortune& w) {
        w.BtnMain_Clicked();
        runner->RunSeconds(4.0);
        ASSERT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::ReadyToSpin);
        w.BtnMain_Clicked();
        ASSERT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::Spinning);
        runner->RunSeconds(15.0);
        ASSERT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
    }

    std::vector<CommonDB::WOFSection> savedSections;
    engine::GameObject* root = nullptr;
};

TEST_F(WheelOfFortuneTest, TheWheelHasTheSectionsBothTheFacesAndTheDatabaseHave) {
    const struct { int sections, expected; } cases[] = {{8, 8}, {3, 3}, {12, 8}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        WidgetWheelOfFortune& w = Open(c.sections);
        ASSERT_EQ(w.SpinWheelcontainers.size(), 8u);
        EXPECT_EQ(w.SectionCnt, c.expected);
        for (std::size_t i = 0; i < w.SpinWheelcontainers.size(); ++i)
            EXPECT_EQ(w.SpinWheelcontainers[i]->gameObject().activeSelf(), static_cast<int>(i) < c.expected);
        // No sections: nothing to win, so no video is offered.
        EXPECT_EQ(w.btnMain->isEnabled(), c.expected > 0);
        const std::size_t shown = network->ShownIds.size();
        if (c.expected == 0) {
            w.BtnMain_Clicked();
            runner->RunSeconds(4.0);
            EXPECT_EQ(network->ShownIds.size(), shown);
            EXPECT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::ReadyToView);
        }
        world->Destroy(&w.gameObject());
        runner->RunFrames(1);
    }
}

TEST_F(WheelOfFortuneTest, ASpinPaysTheLabelOfTheSectionTheWheelStopsOn) {
    CommonDB::InitADMltplyrPerLevel = 1.5f;
    for (const int trophy : {0, 2000, 20000}) {
        for (const int sections : {8, 5}) {
            SCOPED_TRACE(std::to_string(trophy) + " trophies, " + std::to_string(sections) + " sections");
            Me().trophy = trophy;
            engine::Random::Seed(static_cast<std::uint64_t>(trophy + sections));
            ZorvanAnalytics::SetTag("wheel_spinned", 3); // not the first spin: a random section
            Me().nxt_vid_time = 0;
            WidgetWheelOfFortune& w = Open(sections);
            const int gold = Me().gold.Get(), money = Me().money.Get();
            ASSERT_NO_FATAL_FAILURE(WatchAndSpin(w));
            // At rest the paid section is under the pointer at the top.
            const float step = 360.0f / static_cast<float>(sections);
            EXPECT_NEAR(Wrapped(w.WheelAngle()), Wrapped(step * static_cast<float>(w.PrizeID)), 0.01f);
            const CommonDB::WOFSection& s = CommonDB::WOFSections[static_cast<std::size_t>(w.PrizeID)];
            const engine::UILabel* label =
                w.SpinWheelcontainers[static_cast<std::size_t>(w.PrizeID)]->lblAmount;
            const int paid = (Me().gold.Get() - gold) + (Me().money.Get() - money);
            if (s.Kind == 3)
                EXPECT_EQ(paid, 0);
            else
                EXPECT_EQ(label->text, MenuText::N0(paid));
            EXPECT_GT(w.Ticks, 5);
            world->Destroy(&w.gameObject());
            runner->RunFrames(1);
        }
    }
    CommonDB::InitADMltplyrPerLevel = 1.0f;
}

TEST_F(WheelOfFortuneTest, TheWatchedVideoIsStoredAtOnceTheFirstSpinWinsTheFirstSectionThenItWaits) {
    WidgetWheelOfFortune& w = Open(8);
    EXPECT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::ReadyToView);
    engine::Random::Seed(99);
    w.BtnMain_Clicked();
    runner->RunSeconds(4.0);
    ASSERT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::ReadyToSpin);
    // On disk already, before any other save.
    {
        engine::Prefs onDisk(temp->Path() / "prefs.json");
        ASSERT_TRUE(onDisk.Load());
        const auto stored = onDisk.Get(WidgetWheelOfFortune::ReadyToSpinKey);
        ASSERT_TRUE(stored && std::holds_alternative<int>(*stored));
        EXPECT_EQ(std::get<int>(*stored), 1);
    }
    // A reopened wheel (a restart) owes the spin without another video.
    world->Destroy(&w.gameObject());
    runner->RunFrames(1);
    WidgetWheelOfFortune& again = Open(8);
    EXPECT_EQ(again.Stage, WidgetWheelOfFortune::STAGE::ReadyToSpin);
    const std::size_t shown = network->ShownIds.size();
    const int gold = Me().gold.Get();
    again.BtnMain_Clicked();
    EXPECT_EQ(again.PrizeID, 0);
    EXPECT_EQ(Me().gold.Get(),
              gold + CommonDB::WOFSectionPrize(
                         CommonDB::WOFSections[0],
                         CommonDB::LevelADPrizeMltplyr(CommonDB::ScoreToLevel(Me().trophy.Get()))));
    EXPECT_EQ(engine::Prefs::GetInt(WidgetWheelOfFortune::ReadyToSpinKey, -1), 0);
    runner->RunSeconds(15.0);
    EXPECT_EQ(again.Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
    EXPECT_EQ(network->ShownIds.size(), shown);
    // The wait: reopened it stays spun, and its button only closes it.
    EXPECT_GT(Me().nxt_vid_time.Get(), GameManager::CurrentTimeRough());
    again.SetData("");
    EXPECT_EQ(again.Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
    EXPECT_TRUE(again.objComebakLater->activeSelf());
    EXPECT_FALSE(again.objView->activeSelf());
    // The wait over: a video again.
    Me().nxt_vid_time = GameManager::CurrentTimeRough() - 1;
    again.SetData("");
    EXPECT_EQ(again.Stage, WidgetWheelOfFortune::STAGE::ReadyToView);
    EXPECT_TRUE(again.objView->activeSelf());
}

TEST_F(WheelOfFortuneTest, TheWaitReadsInThePlayersLanguage) {
    GameLang lang;
    GameLang* previous = GameDic::Lang;
    GameDic::Lang = &lang;
    Me().nxt_vid_time = GameManager::CurrentTimeRough() + 3 * 3600 + 59 * 60 + 30;
    for (const Alignment align : {Alignment::LeftToRight, Alignment::RightToLeft}) {
        lang.LangAlign = align;
        WidgetWheelOfFortune& w = Open(8);
        ASSERT_EQ(w.Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
        const std::string& text = w.lblTime->text;
        // English gets hours and minutes; Persian its words, never the other way round.
        if (align == Alignment::LeftToRight)
            EXPECT_EQ(text, "03:59");
        else
            EXPECT_NE(text.find("59"), std::string::npos) << text;
        EXPECT_EQ(text.find(':') != std::string::npos, align == Alignment::LeftToRight) << text;
        world->Destroy(&w.gameObject());
        runner->RunFrames(1);
    }
    GameDic::Lang = previous;
}
