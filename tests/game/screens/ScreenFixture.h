// A small world with the game's menus as the game builds them (the home and mission screens
// registered), the shipped database, a fresh profile, a race manager that knows the built-in
// tracks and a game manager that can load race scenes registered by the test. Everything the
// menus own is kept across scene loads, so a test can watch a load start.
#pragma once

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/DebugMODE.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/MenuWidget.h"
#include "game/menus/WidgetToast.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/missions/MissionScreens.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<test_support::TempFolder>();
        engine::Paths::SetPersistentDataPath(folder->Path());
        engine::Prefs::Open(folder->Path() / "prefs.json");
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        ZorvanDebug::GameManagerDebugMode = &debugMode;
        GameDic::ResetToBuildDefaults();
        GameDic::Init();
        test_support::LoadShippedDatabaseOnce();
        savedMissions = CommonDB::Missions;
        VideoADManager::MissionPlayCounter = 0;
        VideoADManager::InterstitialRequests = 0;
        GameManager::Client = std::make_shared<GameClient>(false);

        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        // The race manager and the game manager answer without their start-up.
        engine::GameObject& flow = world->CreateObject("Managers");
        flow.SetActive(false);
        world->DontDestroyOnLoad(&flow);
        mission = &flow.AddComponent<MissionManager>();
        mission->TexMaps = {"",
                            "Radar Level 1",
                            "Radar Level 2",
                            "Radar Level 3",
                            "Radar Level 4",
                            "Radar Level 5",
                            "Radar Level 6",
                            "Radar Level 7",
                            "Radar Level 8"};
        MissionManager::Me = mission;
        GameManager::Me = &flow.AddComponent<GameManager>();

        MenuScreens::Clear();
        RegisterScreens();
        BuildMenus();
    }
    // The screen families the menus hold; a test of a higher family adds its own.
    virtual void RegisterScreens() {
        RegisterHomeScreens();
        RegisterMissionScreens();
    }
    // The menu manager, built from the registered screens, past its splash.
    void BuildMenus() {
        engine::GameObject& ui = world->CreateObject("UIManager");
        world->DontDestroyOnLoad(&ui);
        ui.AddComponent<GameColors>();
        gui = &ui.AddComponent<GUIManager>();
        Run(1.0); // the splash; every other screen settles hidden
        GameManager::IsOnSplashScreen = false;
        gui->SetMenuChrome(true);
    }
    // The menus again, built in `lang`.
    void UseLanguage(const char* lang) {
        engine::Prefs::SetString(GameDic::OverrideLangKey, lang);
        GameDic::Init();
        world->Destroy(&gui->gameObject());
        Run(0.1);
        BuildMenus();
    }
    // Where a widget's middle lies across the screen, 0 (left edge) to 1 (right edge).
    static float Across(const engine::UIWidget& w) {
        auto* root = w.gameObject().GetComponentInParent<engine::UIRoot>();
        if (!root)
            return 0.5f;
        root->Layout(); // nothing is drawn here: lay the tree out as drawing would
        const engine::UIWidget::Cached& c = w.cached();
        const glm::vec3 mid = c.toRoot * glm::vec3(c.ownRect.center(), 1.0f);
        return mid.x / root->rect().width();
    }
    float Across(const char* name) {
        engine::UIWidget* w = MenuFind::Get<engine::UIWidget>(gui->gameObject(), name);
        EXPECT_NE(w, nullptr) << name;
        return w ? Across(*w) : 0.5f;
    }
    void TearDown() override {
        runner.reset();
        world.reset();
        MenuScreens::Clear();
        MissionManager::Me = nullptr;
        GameManager::Me = nullptr;
        GameManager::Client.reset();
        CommonDB::Missions = savedMissions;
        ZorvanDebug::GameManagerDebugMode = nullptr;
        engine::Prefs::Close();
        engine::Paths::SetPersistentDataPath({});
        GameDic::ResetToBuildDefaults();
    }

    void Run(double seconds) { runner->RunSeconds(seconds); }
    void Go(SECTION section, const std::string& data = "") {
        GUIManager::GoToSection(section, data);
        Run(1.5);
    }
    GameClient& Client() { return *GameManager::Client; }
    // The toast's text when one is showing, else "".
    std::string Toast() const {
        WidgetToast* toast = gui->ToastScreen;
        if (!toast || !toast->gameObject().activeSelf() || !toast->lblMainText)
            return {};
        return toast->lblMainText->text;
    }
    static std::string Tr(Dic key) { return GUIManager::LangFix(GameDic::tr(key)); }

    DebugMODE debugMode = DebugMODE::DefaultDebug;
    std::unique_ptr<test_support::TempFolder> folder;
    std::vector<CommonDB::MissionData> savedMissions;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    GUIManager* gui = nullptr;
    MissionManager* mission = nullptr;
};
