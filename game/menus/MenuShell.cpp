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
#include <vector>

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

std::vector<MenuShell::ScreenBuilder>& Builders() {
    static std::vector<MenuShell::ScreenBuilder> builders;
    return builders;
}

void Replace(GUIManager& gui, MenuWidget*& slot, MenuWidget& widget) {
    if (slot == &widget)
        return;
    if (slot && slot != &widget)
        gui.world().Destroy(&slot->gameObject());
    slot = &widget;
}

void CloseButtons(engine::GameObject& screen) {
    // Close and cancel buttons of popups run the back action.
    for (const char* name : {"btnClose", "btnCancel"})
        MenuFind::OnClick(screen, name, [] { GUIManager::GoBacK(); });
}

} // namespace

namespace MenuShell {

void AddScreens(ScreenBuilder builder) {
    auto& builders = Builders();
    if (builder && std::find(builders.begin(), builders.end(), builder) == builders.end())
        builders.push_back(builder);
}

void ClearScreens() {
    Builders().clear();
}

void SetSection(GUIManager& gui, SECTION section, MenuWidget& widget) {
    MenuWidget* old = nullptr;
    for (SectionStruct& row : gui.SectionStructs)
        if (row.Section == section) {
            if (row.SectionWidget && row.SectionWidget != &widget)
                old = row.SectionWidget;
            row.SectionWidget = &widget;
        }
    // The frame goes only when no other row shares it.
    if (old && std::none_of(gui.SectionStructs.begin(), gui.SectionStructs.end(),
                            [old](const SectionStruct& row) { return row.SectionWidget == old; }))
        gui.world().Destroy(&old->gameObject());
}

void SetPopup(GUIManager& gui, POPUP popup, MenuWidget& widget) {
    for (PopupStruct& row : gui.PopupStructs)
        if (row.Popup == popup)
            Replace(gui, row.PopupWidget, widget);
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
    auto& splash = Screen<FadingWidget>(root, "splash");
    splash.gameObject().AddComponent<ShellProgress>().Splash = true;
    auto& home = Screen<FadingWidget>(root, "home");
    auto& showcase = Screen<FadingWidget>(root, "screen"); // shop and garage share one screen
    auto& selectMission = Screen<FadingWidget>(root, "screen");
    auto& loading = Screen<FadingWidget>(root, "loading");
    loading.gameObject().AddComponent<ShellProgress>().Splash = false;
    auto& ending = Screen<FadingWidget>(root, "screen");
    auto& setting = Screen<FadingWidget>(root, "screen");
    auto& online = Screen<FadingWidget>(root, "screen");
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
        if (popup == POPUP::Exit) {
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

    for (ScreenBuilder builder : Builders())
        builder(gui, root);

    // The language was chosen before the menus exist: translate what was just built.
    if (GameDic::Lang)
        GameDic::Lang->ApplyToInterface(root);
}

} // namespace MenuShell
