// The race screens built from their layouts, fed by a hand-made race: bikes placed by the test,
// the race order written by the test, a follow camera at a known place.
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/flow/GameManager.h"
#include "game/hud/GUIBikeName.h"
#include "game/hud/GUIBonusMessage.h"
#include "game/hud/GUIDistanceFromBack.h"
#include "game/hud/GUIMissionIndicator.h"
#include "game/hud/GUIRadar.h"
#include "game/hud/GUIRanking.h"
#include "game/hud/GUIRankingItem.h"
#include "game/hud/HudMath.h"
#include "game/hud/RaceHud.h"
#include "game/hud/WidgetMissionAction.h"
#include "game/hud/WidgetPause.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDic::ResetToBuildDefaults();
        GameDic::Init();
        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        // The HUD reaches the race through this static pointer, so it is set before the screens
        // are built and cleared only after the world is gone.
        MissionManager::Me = &mission;
        // Bike 0 is the player and bikes 1 to 4 are bots; the tests below rely on these indices.
        // The world owns the bikes, the mission holds plain pointers.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& object = world->CreateObject("Bike " + std::to_string(i));
            Bike& bike = object.AddComponent<Bike>();
            bike.SetEnabled(false); // placed by the test, not ridden
            bike.Name = i == 0 ? "Player" : "Bot " + std::to_string(i);
            mission.Bikes.push_back(&bike);
        }
        mission.PlayerBike = mission.Bikes[0];
        mission.BikeNo = 5;
        engine::GameObject& cameraObject = world->CreateObject("Follow Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        mission.PlayerCamera = &cameraObject;
        // Built after the bikes and the camera are in the mission, so the HUD's parts find them
        // whenever they first look.
        BuildRaceHud(*world);
        hud = GUIManager::Section<WidgetMissionAction>();
        ASSERT_NE(hud, nullptr);
        GUIManager::GoToSection(SECTION::MissionAction, "");
        // The menu manager's start (and its settling of every screen half a second later) never
        // wakes the pause screen: the race keeps its time.
        WidgetPause* pause = GUIManager::Section<WidgetPause>();
        ASSERT_NE(pause, nullptr);
        for (int i = 0; i < 60; ++i) {
            runner->RunFrame();
            ASSERT_EQ(engine::Time::timeScale(), 1.0f) << "frame " << i;
            ASSERT_FALSE(pause->gameObject().activeSelf()) << "frame " << i;
        }
    }
    void TearDown() override {
        // The runner works on the world and so goes before it. The statics come last, since
        // components may still use them while the world is destroyed.
        runner.reset();
        world.reset();
        MissionManager::Me = nullptr;
        MissionManager::OnBonusMessage = nullptr;
        GameManager::IsOnSplashScreen = true;
        GameDic::ResetToBuildDefaults();
    }
    // The race order as bike indices, best first.
    void Order(const std::vector<int>& order) {
        // All scores are 0, so the position in the list is the only thing that tells a bike's
        // place.
        mission.BikeScores.clear();
        for (int i : order)
            mission.BikeScores.push_back({mission.Bikes[static_cast<std::size_t>(i)], 0});
    }
    bool BannerShown() const {
        // Me and the banner may both be missing, which counts as no banner shown.
        return GUIBonusMessage::Me && GUIBonusMessage::Me->Banner &&
               GUIBonusMessage::Me->Banner->activeSelf();
    }

    MissionManager mission; // not on an object: no race runs, the test sets its state
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    engine::Camera* camera = nullptr;
    WidgetMissionAction* hud = nullptr;
};

} // namespace

TEST_F(HudTest, TheTrafficLightFollowsTheStartSequence) {
    struct Step {
        int ryg;
        bool active;
        const char* sprite;
        // A pointer to a data member: the table names which clip of the HUD is expected, and
        // hud->*s.clip reads it later.
        std::shared_ptr<engine::AudioClip> WidgetMissionAction::*clip;
    };
    // The steps build on each other, as they act on one light. State 4 comes after yellow and must
    // leave yellow in place; state 3 hides the light but keeps the green sprite and clip.
    const Step steps[] = {
        {0, true, "Traffic Red", &WidgetMissionAction::clipTrafficRed},
        {1, true, "Traffic Yellow", &WidgetMissionAction::clipTrafficYellow},
        {4, true, "Traffic Yellow", &WidgetMissionAction::clipTrafficYellow}, // not a state: nothing changes
        {2, true, "Traffic Green", &WidgetMissionAction::clipTrafficGreen},
        {3, false, "Traffic Green", &WidgetMissionAction::clipTrafficGreen},
    };
    ASSERT_NE(hud->icnTrafficLight, nullptr);
    EXPECT_FALSE(hud->icnTrafficLight->gameObject().activeSelf()) << "hidden when the HUD shows";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ryg);
        hud->SetTrafficLight(s.ryg);
        EXPECT_EQ(hud->icnTrafficLight->gameObject().activeSelf(), s.active);
        EXPECT_EQ(hud->icnTrafficLight->spriteName, s.sprite);
        ASSERT_NE(hud->*s.clip, nullptr);
        EXPECT_EQ(hud->audTrafficLight->clip, hud->*s.clip);
    }
    // The mission manager's state reaches the HUD by itself.
    mission.TrafficLight = 0;
    runner->RunFrame();
    EXPECT_TRUE(hud->icnTrafficLight->gameObject().activeSelf());
    EXPECT_EQ(hud->icnTrafficLight->spriteName, "Traffic Red");
}

TEST_F(HudTest, TheRankingShowsPlacesColoursAndTheFirstPlaceBanner) {
    GUIRanking* ranking = hud->RankingGUI;
    ASSERT_NE(ranking, nullptr);
    // The checks below read the rows directly, so the last row must exist before they run.
    ASSERT_NE(ranking->RankingItems[4], nullptr);
    EXPECT_EQ(ranking->RankingItems[0]->sprFlash->spriteName, GameDic::tr(Dic::spr_player));
    EXPECT_EQ(ranking->RankingItems[1]->sprFlash->spriteName, GameDic::tr(Dic::spr_opp));
    EXPECT_EQ(ranking->RankingItems[3]->lblName->text, "Bot 3");

    struct Refresh {
        std::vector<int> order; // bike indices, best first
        bool banner;            // the first-place banner starts on this refresh
    };
    // The order of these refreshes matters: the banner belongs to the change into first place, so
    // every expectation depends on the player's place in the row before.
    const Refresh refreshes[] = {
        {{2, 0, 1, 3, 4}, false}, // second
        {{0, 2, 1, 3, 4}, true},  // overtakes into first place
        {{0, 1, 2, 3, 4}, false}, // staying first shows nothing more
        {{1, 0, 2, 3, 4}, false}, // drops back
        {{0, 1, 2, 3, 4}, true},  // and regains it
    };
    for (const Refresh& r : refreshes) {
        SCOPED_TRACE(testing::PrintToString(r.order));
        Order(r.order);
        // Hidden by hand before each refresh, so a banner still running from an earlier overtake
        // is not taken for a new one.
        if (GUIBonusMessage::Me && GUIBonusMessage::Me->Banner)
            GUIBonusMessage::Me->Banner->SetActive(false);
        ranking->RefreshList();
        EXPECT_EQ(BannerShown(), r.banner);
        if (r.banner) {
            EXPECT_EQ(GUIBonusMessage::Me->lblMessage->text,
                      GUIManager::LangFix(GameDic::tr(Dic::first_place)));
        }
        // The player's place, counted from 0: the position of bike 0 in the order.
        int player = 0;
        for (std::size_t j = 0; j < r.order.size(); ++j)
            if (r.order[j] == 0)
                player = static_cast<int>(j);
        for (std::size_t i = 0; i < 5; ++i) {
            // Row i stays with bike i for the whole race and only its height changes. With the
            // order 2, 0, 1, 3, 4 row 2 reads "1", row 0 reads "2" and row 1 reads "3".
            const GUIRankingItem* row = ranking->RankingItems[i];
            int place = 0;
            for (std::size_t j = 0; j < r.order.size(); ++j)
                if (r.order[j] == static_cast<int>(i))
                    place = static_cast<int>(j);
            EXPECT_EQ(row->lblScore->text, std::to_string(place + 1)) << "row " << i;
            // DesY is the height the row is heading for, not where it is now; the end of the test
            // checks the actual movement.
            EXPECT_FLOAT_EQ(row->DesY, ranking->yDist * static_cast<float>(place)) << "row " << i;
            if (i > 0) {
                EXPECT_EQ(row->sprFlash->color, place > player ? ranking->colRankGreen : ranking->colRankRed)
                    << "row " << i << ": green behind the player, red ahead";
            }
        }
    }
    // Rows glide to their places on game time.
    runner->RunSeconds(2.0);
    const glm::vec3 first = ranking->RankingItems[0]->transform().localPosition();
    const glm::vec3 second = ranking->RankingItems[1]->transform().localPosition();
    // The last refresh put bike 0 first and bike 1 second, so after gliding their rows lie exactly
    // one yDist apart.
    EXPECT_NEAR(first.y - second.y, -ranking->yDist, 0.5f);
}

TEST_F(HudTest, ABonusMessageLivesForItsDurationOfGameTime) {
    GUIBonusMessage::ShowMessage("Last lap!");
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(GUIBonusMessage::Me->lblMessage->text, "Last lap!");
    // Halfway through its life the message must still be clearly visible, not already fading away.
    runner->RunSeconds(2.5);
    EXPECT_GT(GUIBonusMessage::Me->lblMessage->alpha, 0.5f);
    // At time scale 0 these ten seconds add nothing to the message's age.
    engine::Time::SetTimeScale(0.0f);
    runner->RunSeconds(10.0);
    EXPECT_TRUE(BannerShown()) << "stands still while the game is paused";
    engine::Time::SetTimeScale(1.0f);
    // The age is now 2.5 + 2.3 = 4.8 seconds of game time and the banner still stands; half a
    // second more makes 5.3 and it is gone.
    runner->RunSeconds(2.3);
    EXPECT_TRUE(BannerShown());
    runner->RunSeconds(0.5);
    EXPECT_FALSE(BannerShown());
    // The race's own messages reach the banner.
    mission.ShowBonusMessage("again");
    EXPECT_TRUE(BannerShown());
}

TEST_F(HudTest, TheRadarMapsWorldPositionsByTheTrackCalibration) {
    engine::GameObject& ref1 = world->CreateObject("Ref 1");
    engine::GameObject& ref2 = world->CreateObject("Ref 2");
    ref1.transform().SetPosition({-100.0f, 0.0f, 50.0f});
    ref2.transform().SetPosition({300.0f, 0.0f, -150.0f});
    engine::GameObject& assetsObject = world->CreateObject("Assets");
    // Kept inactive while the fields are filled, so the component does not start with empty
    // references. Switching the object on afterwards lets it start with the calibration complete.
    assetsObject.SetActive(false);
    auto& assets = assetsObject.AddComponent<MissionAssets>();
    assets.RefPoses = {10.0f, 20.0f, 210.0f, 220.0f}; // map pixels of the two references
    assets.RadarRef1 = &ref1.transform();
    assets.RadarRef2 = &ref2.transform();
    assetsObject.SetActive(true);
    GUIRadar* radar = hud->Radar;
    ASSERT_NE(radar, nullptr);

    struct Case {
        glm::vec3 world;
        float px, py; // map pixels
    };
    // The first two cases are the references themselves, the second raised by 5 to show that
    // height plays no part. The third lies halfway between them: x 100 is midway from -100 to 300,
    // giving 110 between 10 and 210, and z -50 gives 120 in the same way.
    const Case cases[] = {{{-100, 0, 50}, 10, 20}, {{300, 5, -150}, 210, 220}, {{100, 0, -50}, 110, 120}};
    // Without a map picture there is no size to divide by, so the result stays in map pixels.
    radar->ResetFromDB(nullptr);
    for (const Case& c : cases) {
        float rx = 0, ry = 0;
        radar->WorldPosToRelative(c.world, rx, ry);
        EXPECT_FLOAT_EQ(rx, c.px);
        EXPECT_FLOAT_EQ(ry, c.py);
    }
    // With the map picture the pixels become its relative units, y up.
    radar->ResetFromDB(engine::Texture::Solid(glm::vec4(1.0f), 400, 200));
    for (const Case& c : cases) {
        float rx = 0, ry = 0;
        radar->WorldPosToRelative(c.world, rx, ry);
        EXPECT_FLOAT_EQ(rx, c.px / 400.0f);
        EXPECT_FLOAT_EQ(ry, 1.0f - c.py / 200.0f);
    }
}

TEST_F(HudTest, DistanceTagsWarnOfBikesCloseBehind) {
    // The player at the origin heading +Z; the follow camera behind it looking the same way.
    camera->transform().SetPosition({0.0f, 2.0f, -4.0f});
    mission.Bikes[0]->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The player has no tag, so slot 0 belongs to bike 1.
    GUIDistanceFromBack* tag = hud->DistFromBacks[0];
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->gameObject().activeSelf()) << "bike 1 has a tag";
    EXPECT_EQ(tag->MyCamera, camera);
    struct Case {
        float z; // bike 1's position along the track
        bool shown;
        const char* text;
    };
    // A bike behind is shown at 10 and 29 metres, but not at 1.5, where it is almost alongside,
    // nor at 31, where it is too far back. A bike ahead is never warned of, even at 10 metres.
    const Case cases[] = {{-10.0f, true, "10 M"},
                          {-1.5f, false, ""},
                          {10.0f, false, ""},
                          {-29.0f, true, "29 M"},
                          {-31.0f, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // Cleared so that a text left from an earlier case cannot satisfy this one.
        tag->lblDistance->text.clear();
        // The bike rides one metre to the side, which does not change the rounded figure: the
        // straight distance for z -10 is about 10.05. The tag is then stepped by hand for one
        // second, enough for its fade to settle.
        mission.Bikes[1]->transform().SetPosition({1.0f, 0.0f, c.z});
        for (int i = 0; i < 60; ++i)
            tag->Step(mission.Bikes[0]->transform().position(), 1.0f / 60.0f);
        if (c.shown) {
            // The alpha approaches its goal gradually, so the checks allow a small margin at both
            // ends.
            EXPECT_GT(tag->MyWidget->alpha, 0.95f);
            EXPECT_EQ(tag->lblDistance->text, c.text);
        } else {
            EXPECT_LT(tag->MyWidget->alpha, 0.05f);
        }
    }
}

TEST_F(HudTest, TheHudSlidesItsEdgesInAndSetsItsBackTargetByRaceKind) {
    ASSERT_NE(hud->LeftContainer, nullptr);
    // The full width of the left panel, remembered by the HUD; the expected offsets are fractions
    // of it.
    const float w = static_cast<float>(hud->InitValueLeft);
    ASSERT_GT(w, 0.0f);
    hud->SlideContainers(0.5f);
    // Offsets are cut to whole units toward zero. With a width of 301, half way in would give -150
    // and 150 rather than -150.5 and 150.5. Both edges move together, so the panel slides without
    // being squeezed.
    EXPECT_FLOAT_EQ(hud->LeftContainer->leftAnchor.absolute, static_cast<float>(static_cast<int>(-0.5f * w)));
    EXPECT_FLOAT_EQ(hud->LeftContainer->rightAnchor.absolute, static_cast<float>(static_cast<int>(0.5f * w)));
    EXPECT_FLOAT_EQ(hud->MainContainer->alpha, 0.5f);
    hud->SlideContainers(1.0f);
    EXPECT_FLOAT_EQ(hud->LeftContainer->rightAnchor.absolute, w);

    struct Case {
        MissionManager::Mission_KIND kind;
        SECTION back;
        bool close;
    };
    // Online comes first and campaign last on purpose: the mission is left as a campaign race,
    // which the pause steps after the loop need.
    for (const Case& c : {Case{MissionManager::Mission_KIND::Online, SECTION::None, false},
                          Case{MissionManager::Mission_KIND::Campagin, SECTION::Pause, true}}) {
        mission.MissionKind = c.kind;
        hud->SetData("");
        EXPECT_EQ(GUIManager::Me->FindSection(SECTION::MissionAction)->BackSection, c.back);
        EXPECT_EQ(hud->btnClose->gameObject().activeSelf(), c.close);
    }
    // The pause button leads to the pause screen in a campaign race, which stops the game.
    hud->btnPaused_Clicked();
    runner->RunSeconds(1.0);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    GUIManager::Section<WidgetPause>()->btnResume_Clicked();
    // The game's time stands still when resume is pressed, yet the screen change must still
    // complete and bring the time scale back to 1.
    runner->RunSeconds(1.0);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::MissionAction);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The pause screen starts hidden, so its first showing is also its first wake: the blur must be
// on from the first pause, not only from the second.
TEST_F(HudTest, EveryPauseBlursTheFollowCameraAndResumingClearsIt) {
    WidgetPause* pause = GUIManager::Section<WidgetPause>();
    ASSERT_NE(pause, nullptr);
    mission.MissionKind = MissionManager::Mission_KIND::Campagin;
    hud->SetData("");
    // Searches the camera's effects anew on every call, so it also finds a blur that is added only
    // at the first pause. It gives null when there is none.
    auto blur = [this]() -> engine::BlurEffect* {
        for (const auto& effect : camera->effects)
            if (auto* b = dynamic_cast<engine::BlurEffect*>(effect.get()))
                return b;
        return nullptr;
    };
    struct Step {
        bool pausing;
        bool blurred;
    };
    // The second pause is there to show that resuming leaves the blur ready to be switched on
    // again.
    const Step steps[] = {{true, true}, {false, false}, {true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pausing ? "pause" : "resume");
        if (s.pausing) {
            hud->btnPaused_Clicked();
            // A single frame: the blur has to be on at once, not after the screen's animation.
            runner->RunFrame();
            ASSERT_EQ(GUIManager::CurrentSectionValue(), SECTION::Pause);
        } else {
            pause->btnResume_Clicked();
            runner->RunSeconds(1.0); // the screen goes once its hide animation is over
            ASSERT_EQ(GUIManager::CurrentSectionValue(), SECTION::MissionAction);
        }
        // Holds after resuming too: the effect stays on the camera and is merely disabled.
        ASSERT_NE(blur(), nullptr);
        EXPECT_EQ(blur()->enabled, s.blurred);
    }
}

TEST(WidgetPause, TheBlurDeepensAsThePauseScreenComesIn) {
    struct Case {
        float p;
        int down;
        float size;
    };
    // Progress below 0 counts as 0. From there down grows evenly, 0, 1, 2, while size gains 1 in
    // the first half and more than 2 in the second, so the blur thickens toward the end.
    const Case cases[] = {{-1.0f, 0, 0.0f}, {0.0f, 0, 0.0f}, {0.5f, 1, 1.0f}, {1.0f, 2, 3.3636f}};
    for (const Case& c : cases) {
        // Both start at a value no case expects, so an output that BlurFor leaves unwritten shows
        // up as a failure.
        int down = -1;
        float size = -1;
        WidgetPause::BlurFor(c.p, down, size);
        EXPECT_EQ(down, c.down) << c.p;
        EXPECT_NEAR(size, c.size, 1e-3f) << c.p;
    }
}

TEST_F(HudTest, TheMissionIndicatorClosesInOnItsFrame) {
    engine::GameObject& object = world->CreateObject("Indicator");
    // The test never assigns the indicator's parts. It has to find them among these children,
    // which is why they are created before the component is added.
    for (const char* name : {"LeftIndic", "RightIndic", "BottomIndic", "TopIndic", "Frame"})
        world->CreateObject(name, &object).AddComponent<engine::UISprite>();
    world->CreateObject("IndicContainer", &object).AddComponent<engine::UIWidget>();
    object.AddComponent<engine::UIWidget>();
    auto& indicator = object.AddComponent<GUIMissionIndicator>();
    struct Case {
        float v;
        float left, right, bottom, top, frameHeight, turn;
    };
    // At 0 the four marks stand 400 units out, and the frame is a strip 20 high, turned by 60
    // degrees and invisible. At 1 the marks are 70 units out and the frame is upright and fully
    // visible. Its width stays 150 throughout, so it opens from a strip into a square.
    const Case cases[] = {{0.0f, -400, 400, -400, 400, 20, 60}, {1.0f, -70, 70, -70, 70, 150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        indicator.SetPercent(c.v);
        EXPECT_FLOAT_EQ(indicator.MyWidget->alpha, c.v);
        EXPECT_FLOAT_EQ(indicator.LeftIndic->transform().localPosition().x, c.left);
        EXPECT_FLOAT_EQ(indicator.RightIndic->transform().localPosition().x, c.right);
        EXPECT_FLOAT_EQ(indicator.BottomIndic->transform().localPosition().y, c.bottom);
        EXPECT_FLOAT_EQ(indicator.TopIndic->transform().localPosition().y, c.top);
        EXPECT_NEAR(indicator.Frame->height(), c.frameHeight, 1e-3f);
        EXPECT_NEAR(indicator.Frame->width(), 150.0f, 1e-3f);
        const glm::quat q = indicator.IndicContainer->transform().localRotation();
        // For a turn about z, q.z is the sine and q.w the cosine of half the angle. A turn of 60
        // degrees gives 0.5 and 0.866, so atan2 yields 30 degrees, which is then doubled.
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(q.z, q.w)), c.turn, 1e-3f);
    }
}

TEST_F(HudTest, TagsOfAnEndedRaceLetGoOfItsBikes) {
    // The tags outlive a race. The next race's bikes are new objects: until that race hands the
    // tags their bikes, they must not follow the old ones (whose scene is gone).
    GUIDistanceFromBack* tag = hud->DistFromBacks[0];
    ASSERT_NE(tag, nullptr);
    // The tag must hold a bike at the start, or finding it empty at the end would prove nothing.
    ASSERT_NE(tag->MyBike, nullptr);
    std::vector<Bike*> next;
    for (int i = 0; i < 5; ++i) {
        Bike& bike = world->CreateObject("Next Bike " + std::to_string(i)).AddComponent<Bike>();
        bike.SetEnabled(false);
        next.push_back(&bike);
    }
    for (Bike* old : mission.Bikes)
        world->Destroy(&old->gameObject());
    // The mission now lists the new bikes, but nobody has handed them to the tags. Letting go of
    // the old ones is therefore the tags' own work.
    mission.Bikes = next;
    mission.PlayerBike = next[0];
    for (int i = 0; i < 10; ++i)
        runner->RunFrame(); // under AddressSanitizer a read of a destroyed bike fails here
    EXPECT_EQ(tag->MyBike, nullptr);
    EXPECT_LT(tag->MyWidget->alpha, 0.01f);
    for (GUIBikeName* name : hud->BikeNames) {
        // Slots without a name tag may be null and are passed over.
        if (name) {
            EXPECT_EQ(name->MyBike, nullptr);
        }
    }
}

TEST(HudMath, SpreadApartKeepsOrderGapBoundsAndCentre) {
    struct Case {
        std::vector<float> in;
        float gap, lo, hi;
        std::vector<float> out;
        const char* what;
    };
    // In the first case three values with gap 0.1 need a span of 0.2, laid around 0.5. In the
    // third the pair spreads around 0.925 to 0.825 and 1.025, then moves down by 0.025 to fit
    // under 1. In the fourth a gap of 0.5 would need a span of 1.0, but the stretch from 0.2 to
    // 0.6 offers 0.4, so the step shrinks to 0.2.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, 0.1f, 0.0f, 1.0f, {0.4f, 0.5f, 0.6f}, "three on one spot: centred on it"},
        {{0.2f, 0.8f}, 0.1f, 0.0f, 1.0f, {0.2f, 0.8f}, "far enough apart: unchanged"},
        {{0.95f, 0.9f}, 0.2f, 0.0f, 1.0f, {1.0f, 0.8f}, "at the edge: pushed inside, order kept"},
        {{0.5f, 0.5f, 0.5f}, 0.5f, 0.2f, 0.6f, {0.2f, 0.4f, 0.6f}, "too many: evenly over the stretch"},
        {{0.5f}, 0.3f, 0.6f, 0.9f, {0.6f}, "one alone: into the stretch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> v = c.in;
        // Works in place and keeps every value at its index: in the third case the larger value
        // comes first and stays first, although the positions are handed out by size.
        HudMath::SpreadApart(v, c.gap, c.lo, c.hi);
        ASSERT_EQ(v.size(), c.out.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.out[i], 1e-5f) << i;
    }
}
