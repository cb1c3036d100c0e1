// A world with the menu manager and tables of recording screens: each screen is its own object
// with a widget that fades, so that tests see when data is applied and what is shown.
#pragma once

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuWidget.h"
#include "game/menus/WidgetToast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A screen that remembers every argument applied to it.
class RecordingWidget : public engine::ComponentT<RecordingWidget, MenuWidget> {
public:
    std::vector<std::string> Applied;
    void SetData(const std::string& data) override {
        // The base call comes first, so the split form in widgetData is already set when the raw
        // string is recorded. Applied grows by one entry per call, which lets a test tell data
        // applied twice from data applied once.
        MenuWidget::SetData(data);
        Applied.push_back(data);
    }
};

// The raw pointers below are borrowed from objects that the world owns. They are set anew in SetUp
// and must not be used after TearDown has destroyed that world.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDic::ResetToBuildDefaults();
        GameDic::Init();
        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        engine::GameObject& object = world->CreateObject("UIManager");
        // The manager's object stays inactive until the root, the tables and the toast are in
        // place, so that activating it starts the menus with everything set.
        object.SetActive(false);
        gui = &object.AddComponent<GUIManager>();
        root = &world->CreateObject("UI Root", &object);
        root->AddComponent<engine::UIRoot>();
        gui->_UIRoot = root;
        splash = Screen("Splash");
        home = Screen("Home");
        showcase = Screen("Showcase");
        selectMission = Screen("Select Mission");
        setting = Screen("Setting");
        // Bike Shop and Garage deliberately share one widget, and the shared-screen test depends
        // on it. Home and Setting have no section to go back to, which the back-action cases rely
        // on.
        gui->SectionStructs = {
            {"Splash", SECTION::SplashScreen, splash, SECTION::None, true},
            {"Home", SECTION::Home, home, SECTION::None, true},
            {"Bike Shop", SECTION::BikeShop, showcase, SECTION::Home, true},
            {"Garage", SECTION::Garage, showcase, SECTION::Home, true},
            {"Select Mission", SECTION::SelectMission, selectMission, SECTION::Home, true},
            {"Setting", SECTION::Setting, setting, SECTION::None, true},
        };
        // PopupWidget works for the popups listed here; a test that needs another one has to add
        // it to this list first.
        for (POPUP p : {POPUP::Exit, POPUP::BuyGold, POPUP::LevelUp, POPUP::StartPopup, POPUP::VideoReward,
                        POPUP::PrivacyPolicy, POPUP::GiftCode})
            gui->PopupStructs.push_back({PopupName(p), p, Screen(PopupName(p)), POPUP::None});
        engine::GameObject& toastObject = world->CreateObject("Toast", root);
        toastObject.AddComponent<engine::UIWidget>();
        engine::GameObject& text = world->CreateObject("lblMainText", &toastObject);
        toastLabel = &text.AddComponent<engine::UILabel>();
        toast = &toastObject.AddComponent<WidgetToast>();
        toast->ShowPercent = 0;
        toast->LastStateIsShow = false;
        toastObject.SetActive(false);
        gui->ToastScreen = toast;
        object.SetActive(true);
        // Start: the splash; Initialization after half a second hides everything else.
        Run(1.0);
    }
    void TearDown() override {
        // The runner was built on a reference to the world, so it has to go first.
        runner.reset();
        world.reset();
        GameDic::ResetToBuildDefaults();
    }

    RecordingWidget* Screen(const std::string& name) {
        engine::GameObject& object = world->CreateObject(name, root);
        object.AddComponent<engine::UIWidget>();
        return &object.AddComponent<RecordingWidget>();
    }
    RecordingWidget* PopupWidget(POPUP p) {
        // The cast holds because SetUp puts a RecordingWidget in every popup row.
        return static_cast<RecordingWidget*>(gui->FindPopup(p)->PopupWidget);
    }
    void Run(double seconds) { runner->RunSeconds(seconds); }
    static bool Shown(const MenuWidget* w) {
        // A screen with a request still queued does not count as shown. While it fades it is
        // neither Shown nor Gone, so one is not the negation of the other.
        return w->gameObject().activeInHierarchy() && w->LastStateIsShow && w->ShowQueue.empty();
    }
    static bool Gone(const MenuWidget* w) { return !w->gameObject().activeSelf(); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    GUIManager* gui = nullptr;
    engine::GameObject* root = nullptr;
    RecordingWidget *splash = nullptr, *home = nullptr, *showcase = nullptr, *selectMission = nullptr,
                    *setting = nullptr;
    WidgetToast* toast = nullptr;
    engine::UILabel* toastLabel = nullptr;
};
