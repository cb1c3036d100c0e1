// A whole game, headless, with the mission screens in its menus: races are loaded for real and
// ended by hand at a chosen place, so that the ending settles what a race of that place earns.
#pragma once

#include "tests/game/flow/FlowFixture.h"

#include "engine/core/Prefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/db/CommonDB.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/MenuText.h"
#include "game/mission/MissionManager.h"
#include "game/net/NetUI.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/ride/Bike.h"
#include "game/screens/home/SplashScreens.h"
#include "game/screens/missions/MissionEndingScreens.h"
#include "game/screens/missions/WidgetLevelUp.h"
#include "game/screens/missions/WidgetMissionEnding.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What the formulas give for a race of `place` on `uid` from the profile as it stands.
struct Expected {
    int prize = 0, score = 0, stars = 0, levelUpGold = 0;
};

inline Expected Formulas(const GameClient& client, int uid, int place) {
    const CommonDB::MissionData& row = CommonDB::Missions[static_cast<std::size_t>(uid)];
    Expected e;
    e.stars = place >= 1 ? std::max(4 - place, 0) : 0;
    const int newStars = e.stars - client.missions_data[static_cast<std::size_t>(uid)].Stars.Get();
    const float perStar = static_cast<float>(newStars > 0 ? row.Prize : row.PrizeAgain) / 3.0f;
    e.prize =
        static_cast<int>(std::nearbyint(perStar * static_cast<float>(newStars > 0 ? newStars : e.stars)));
    e.score = place >= 1 ? row.Score / place : 0;
    const int before = CommonDB::ScoreToLevel(client.trophy);
    if (CommonDB::ScoreToLevel(client.trophy.Get() + e.score) != before)
        e.levelUpGold = CommonDB::LevelGoldPrize(before + 1);
    return e;
}

class EndingTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        MenuScreens::Clear();
        SplashScreens::Register();
        MissionEndingScreens::Register();
    }
    void TearDown() override {
        FlowTest::TearDown();
        MenuScreens::Clear();
        NetUI::Clear();
    }
    GameClient& Client() { return *GameManager::Client; }
    MissionManager& Mission() { return *MissionManager::Me; }
    WidgetMissionEnding& Ending() { return *GUIManager::Section<WidgetMissionEnding>(); }
    WidgetLevelUp& LevelUp() { return *GUIManager::Popup<WidgetLevelUp>(); }

    // A campaign mission with a race scene in this build.
    int PlayableMission(int from = 0) const {
        for (int uid = from; uid < static_cast<int>(CommonDB::Missions.size()); ++uid)
            if (world->scenes().HasScene("Level " + std::to_string(CommonDB::Missions[uid].SceneNo)))
                return uid;
        return -1;
    }
    // From Home: the race loads and its start sequence begins.
    bool LoadRace(int uid) {
        GUIManager::GoToSection(SECTION::LoadMission, "Campagin;" + std::to_string(uid));
        GameManager::Me->LoadMission(MissionManager::Mission_KIND::Campagin, uid);
        return WaitForRace();
    }
    bool WaitForRace() {
        return runner->RunUntil(
            [] {
                return MissionManager::Me && MissionManager::Me->Started() &&
                       MissionManager::Me->PlayerBike && GameManager::GameMode == Game_MODE::MissionStarting;
            },
            600);
    }
    // The race ends now with the player at `place`, having ridden `km`.
    void EndRace(int place, float km = 2.0f, const std::vector<float>& laps = {61.5f, 59.25f}) {
        MissionManager& m = Mission();
        m.FinishMission(MissionManager::Mission_ENDREASON::Player1st);
        m.FinalPlayerPos = place;
        m.LapTimes = laps;
        m.TotTime = 0;
        for (float t : laps)
            m.TotTime += t;
        if (m.PlayerBike)
            m.PlayerBike->Milage = km;
    }
    bool RunToRevealed() {
        return runner->RunUntil([this] { return Ending().RevealFinished; }, 60 * 60);
    }
    bool BackToHome() {
        Ending().GoMainBase_Clicked();
        return RunToHome(20.0);
    }
    // Gives the profile this many trophies and saves it.
    void SetTrophy(int trophy) {
        Client().trophy = trophy;
        Client().SaveToPrefs();
        engine::Prefs::Flush();
    }
    static bool Active(const engine::GameObject* o) { return o && o->activeSelf(); }
    template <class T> static bool Active(const T* c) { return c && c->gameObject().activeSelf(); }
};
