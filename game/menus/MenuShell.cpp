#include "game/menus/MenuShell.h"

#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "game/lang/GameDic.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/FadingWidget.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIFiller.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/WidgetExit.h"
#include "game/menus/WidgetToast.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The splash bar and the loading screen's bar follow the numbers the game flow writes.
class ShellProgress : public engine::ComponentT<ShellProgress> {
public:
    bool Splash = true;

protected:
    void Awake() override {
        bar = MenuFind::Get<engine::UIProgressBar>(gameObject(), "barProgress");
        label = MenuFind::Get<engine::UILabel>(gameObject(), "lblPercent");
    }
    void Update() override {
        if (!GUIManager::Me)
            return;
        // The splash never shows an empty bar.
        const float p = Splash ? std::max(GUIManager::Me->SplashProgress, 0.01f)
                               : GUIManager::Me->LoadMissionPercent / 100.0f;
        const float shown = std::clamp(p, 0.0f, 1.0f);
        if (bar)
            bar->SetValue(shown);
        if (label)
            label->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
    }

private:
    engine::UIProgressBar* bar = nullptr;
    engine::UILabel* label = nullptr;
};

template <class W> W& Screen(engine::GameObject& root, const char* layout) {
    return MenuLayouts::Build(layout, root).AddComponent<W>();
}

std::map<SECTION, MenuShell::ScreenBuilder>& SectionBuilders() {
    static std::map<SECTION, MenuShell::ScreenBuilder> builders;
    return builders;
}

std::map<POPUP, MenuShell::ScreenBuilder>& PopupBuilders() {
    static std::map<POPUP, MenuShell::ScreenBuilder> builders;
    return builders;
}

// The registered screen of a section, or the placeholder from `layout`.
MenuWidget& SectionScreen(SECTION section, engine::GameObject& root, const char* layout) {
    const auto it = SectionBuilders().find(section);
    if (it != SectionBuilders().end() && it->second)
        return it->second(root);
    return Screen<FadingWidget>(root, layout);
}

void CloseButtons(engine::GameObject& screen) {
    // Close and cancel buttons of popups run the back action.
    for (const char* name : {"btnClose", "btnCancel"})
        MenuFind::OnClick(screen, name, [] { GUIManager::GoBacK(); });
}

} // namespace

namespace MenuShell {

void RegisterSection(SECTION section, ScreenBuilder build) {
    SectionBuilders()[section] = std::move(build);
}

void RegisterPopup(POPUP popup, ScreenBuilder build) {
    PopupBuilders()[popup] = std::move(build);
}

void ClearRegistrations() {
    SectionBuilders().clear();
    PopupBuilders().clear();
}

void StartHidden(MenuWidget& widget) {
    widget.ShowPercent = 0.0f;
    widget.LastStateIsShow = false;
    widget.PrevStat = false;
    widget.gameObject().SetActive(false);
}

engine::GameObject& EnsureRoot(GUIManager& gui) {
    if (gui._UIRoot)
        return *gui._UIRoot;
    engine::World& world = gui.world();
    engine::GameObject& root = world.CreateObject("UI Root", &gui.gameObject());
    root.AddComponent<engine::UIRoot>();
    engine::GameObject& camera = world.CreateObject("UICamera", &root);
    camera.AddComponent<engine::UICamera>();
    camera.AddComponent<engine::AudioListener>();
    gui._UIRoot = &root;
    return root;
}

void Build(GUIManager& gui) {
    engine::GameObject& root = EnsureRoot(gui);

    // Sections, the splash first: its row times the very first show.
    auto& splash = SectionScreen(SECTION::SplashScreen, root, "splash");
    splash.gameObject().AddComponent<ShellProgress>().Splash = true;
    auto& home = SectionScreen(SECTION::Home, root, "home");
    auto& showcase = SectionScreen(SECTION::BikeShop, root, "screen"); // shop and garage share one screen
    auto& selectMission = SectionScreen(SECTION::SelectMission, root, "screen");
    auto& loading = SectionScreen(SECTION::LoadMission, root, "loading");
    loading.gameObject().AddComponent<ShellProgress>().Splash = false;
    auto& ending = SectionScreen(SECTION::MissionEnding, root, "screen");
    auto& setting = SectionScreen(SECTION::Setting, root, "screen");
    auto& online = SectionScreen(SECTION::OnlineMission, root, "screen");
    gui.SectionStructs = {
        {"Splash", SECTION::SplashScreen, &splash, SECTION::None, true},
        {"Home", SECTION::Home, &home, SECTION::None, true},
        {"Bike Shop", SECTION::BikeShop, &showcase, SECTION::Home, true},
        {"Select Mission", SECTION::SelectMission, &selectMission, SECTION::Home, true},
        {"Load Mission", SECTION::LoadMission, &loading, SECTION::None, false},
        {"Mission Starting", SECTION::MissionStarting, nullptr, SECTION::None, false},
        {"Mission Action", SECTION::MissionAction, nullptr, SECTION::None, false},
        {"Mission Ending", SECTION::MissionEnding, &ending, SECTION::None, false},
        {"Setting", SECTION::Setting, &setting, SECTION::Home, true},
        {"Pause", SECTION::Pause, nullptr, SECTION::MissionAction, false},
        {"Garage", SECTION::Garage, &showcase, SECTION::Home, true},
        {"Online Mission", SECTION::OnlineMission, &online, SECTION::Home, true},
    };

    // Popups: the exit confirmation, and a dialog frame for each of the others until their
    // screens exist.
    gui.PopupStructs.clear();
    for (int p = 1; p <= static_cast<int>(POPUP::PrivacyPolicy); ++p) {
        const auto popup = static_cast<POPUP>(p);
        MenuWidget* widget = nullptr;
        const auto registered = PopupBuilders().find(popup);
        if (registered != PopupBuilders().end() && registered->second) {
            widget = &registered->second(root);
        } else if (popup == POPUP::Exit) {
            auto& exit = Screen<WidgetExit>(root, "exit");
            MenuFind::OnClick(exit.gameObject(), "btnExit", [&exit] { exit.btnExit_Clicked(); });
            widget = &exit;
        } else {
            widget = &Screen<FadingWidget>(root, "popup");
        }
        CloseButtons(widget->gameObject());
        gui.PopupStructs.push_back({PopupName(popup), popup, widget, POPUP::None});
    }

    // The chrome, hidden until the garage has loaded.
    auto& border = Screen<FadingWidget>(root, "topborder");
    auto& top = Screen<GUITopContainer>(root, "top");
    top.gameObject().AddComponent<GUIFiller>().Top = &top;
    auto& bottom = Screen<GUIBottom>(root, "bottom");
    gui.TopBorder = &border;
    gui.TopWidget = &top;
    gui.BottomWidget = &bottom;
    for (MenuWidget* w : {static_cast<MenuWidget*>(&border), static_cast<MenuWidget*>(&top),
                          static_cast<MenuWidget*>(&bottom)})
        StartHidden(*w);

    auto& toast = Screen<WidgetToast>(root, "toast");
    StartHidden(toast);
    gui.ToastScreen = &toast;

    engine::GameObject& fps = MenuLayouts::Build("fps", root);
    fps.AddComponent<FPSDisplay>();

    // The language was chosen before the menus exist: translate what was just built.
    if (GameDic::Lang)
        GameDic::Lang->ApplyToInterface(root);
}

} // namespace MenuShell
