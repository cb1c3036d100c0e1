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
#include "game/menus/MenuMirror.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/WidgetExit.h"
#include "game/menus/WidgetToast.h"

#include <algorithm>
#include <map>

namespace {

// The splash bar and the loading screen's bar follow the numbers the game flow writes.
class ShellProgress : public engine::ComponentT<ShellProgress> {
public:
    // Picks the source: SplashProgress is used as a fraction, LoadMissionPercent is divided by
    // 100. Build sets this after AddComponent, which is early enough because only Update reads it.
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
        // Clamped once for both outputs, so bar and text agree even when the source runs past its
        // range.
        const float shown = std::clamp(p, 0.0f, 1.0f);
        if (bar)
            bar->SetValue(shown);
        // Truncated, not rounded: 0.999 still reads 99%.
        if (label)
            label->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
    }

private:
    engine::UIProgressBar* bar = nullptr;
    engine::UILabel* label = nullptr;
};

// The widget sits on the layout's own root object. A layout that fails to build still yields an
// empty object, so the widget and its row exist either way.
template <class W> W& Screen(engine::GameObject& root, const char* layout) {
    return MenuLayouts::Build(layout, root).AddComponent<W>();
}

// The result of OnClick is ignored, so a screen may have both buttons, one or neither.
void CloseButtons(engine::GameObject& screen) {
    // Close and cancel buttons of popups run the back action.
    for (const char* name : {"btnClose", "btnCancel"})
        MenuFind::OnClick(screen, name, [] { GUIManager::GoBacK(); });
}

// The shell's own screen of a section nobody installed: the splash, home and loading screens,
// one plain screen shared by the shop and the garage, and a plain screen for each other section.
// The race screens come later (game/hud fills their rows).
MenuWidget* ShellSection(SECTION section, engine::GameObject& root, MenuWidget*& showcase) {
    switch (section) {
    case SECTION::SplashScreen: {
        auto& splash = Screen<FadingWidget>(root, "splash");
        splash.gameObject().AddComponent<ShellProgress>().Splash = true;
        return &splash;
    }
    case SECTION::Home:
        return &Screen<FadingWidget>(root, "home");
    case SECTION::LoadMission: {
        auto& loading = Screen<FadingWidget>(root, "loading");
        loading.gameObject().AddComponent<ShellProgress>().Splash = false;
        return &loading;
    }
    case SECTION::BikeShop:
    case SECTION::Garage:
        if (!showcase)
            showcase = &Screen<FadingWidget>(root, "screen");
        return showcase;
    case SECTION::MissionStarting:
    case SECTION::MissionAction:
    case SECTION::Pause:
    case SECTION::None:
        return nullptr;
    default:
        return &Screen<FadingWidget>(root, "screen");
    }
}

} // namespace

namespace MenuShell {

// A widget's defaults say "shown, data applied", and Update would drop its first show as already
// done. Clearing LastStateIsShow makes that show animate; clearing PrevStat makes it apply its
// data.
void StartHidden(MenuWidget& widget) {
    widget.ShowPercent = 0.0f;
    widget.LastStateIsShow = false;
    widget.PrevStat = false;
    widget.gameObject().SetActive(false);
}

engine::GameObject& EnsureRoot(GUIManager& gui) {
    // Repeated calls return the same root, so this may run before Build without giving the menus a
    // second one.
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

    // Sections, the splash first: its row times the very first show. Each screen is built in
    // row order, from its installed builder (MenuScreens) or else the shell's own.
    struct Row {
        const char* name;
        SECTION section;
        SECTION back;
        bool garageCam;
    };
    static constexpr Row rows[] = {
        {"Splash", SECTION::SplashScreen, SECTION::None, true},
        {"Home", SECTION::Home, SECTION::None, true},
        {"Bike Shop", SECTION::BikeShop, SECTION::Home, true},
        {"Select Mission", SECTION::SelectMission, SECTION::Home, true},
        {"Load Mission", SECTION::LoadMission, SECTION::None, false},
        {"Mission Starting", SECTION::MissionStarting, SECTION::None, false},
        {"Mission Action", SECTION::MissionAction, SECTION::None, false},
        {"Mission Ending", SECTION::MissionEnding, SECTION::None, false},
        {"Setting", SECTION::Setting, SECTION::Home, true},
        {"Pause", SECTION::Pause, SECTION::MissionAction, false},
        {"Garage", SECTION::Garage, SECTION::Home, true},
        {"Online Mission", SECTION::OnlineMission, SECTION::Home, true},
    };
    std::map<const MenuScreens::Builder*, MenuWidget*> built; // builders shared by sections
    MenuWidget* showcase = nullptr;                           // the shell's shop and garage screen
    gui.SectionStructs.clear();
    for (const Row& row : rows) {
        MenuWidget* widget = nullptr;
        if (const MenuScreens::Builder* build = MenuScreens::SectionBuilder(row.section)) {
            auto [it, first] = built.try_emplace(build, nullptr);
            if (first)
                it->second = (*build)(root);
            widget = it->second;
        } else {
            widget = ShellSection(row.section, root, showcase);
        }
        gui.SectionStructs.push_back({row.name, row.section, widget, row.back, row.garageCam});
    }

    // The chrome, hidden until the garage has loaded; built before the popups so that a popup
    // and its shade are drawn over it and take the presses there.
    auto& border = Screen<FadingWidget>(root, "topborder");
    auto& top = Screen<GUITopContainer>(root, "top");
    top.gameObject().AddComponent<GUIFiller>().Top = &top;
    auto& bottom = Screen<GUIBottom>(root, "bottom");
    // Right to left, the bars read from the right too: the player's name and level at the
    // right end of the top bar, the money at the left; the tabs of the bottom bar in reverse.
    MenuMirror::MirrorForLanguage(top.gameObject());
    // ...and the back arrow points the way a right-to-left reader came from.
    if (MenuMirror::MirrorForLanguage(bottom.gameObject()))
        if (engine::GameObject* back = MenuFind::Child(bottom.gameObject(), "iconBack")) {
            glm::vec3 scale = back->transform().localScale();
            scale.x = -scale.x;
            back->transform().SetLocalScale(scale);
        }
    gui.TopBorder = &border;
    gui.TopWidget = &top;
    gui.BottomWidget = &bottom;
    for (MenuWidget* w : {static_cast<MenuWidget*>(&border), static_cast<MenuWidget*>(&top),
                          static_cast<MenuWidget*>(&bottom)})
        StartHidden(*w);

    // Popups: installed screens, the exit confirmation, and a dialog frame for each of the others
    // until their screens exist.
    gui.PopupStructs.clear();
    for (int p = 1; p <= static_cast<int>(POPUP::PrivacyPolicy); ++p) {
        const auto popup = static_cast<POPUP>(p);
        MenuWidget* widget = nullptr;
        if (const MenuScreens::Builder* build = MenuScreens::PopupBuilder(popup)) {
            widget = (*build)(root);
        } else {
            if (popup == POPUP::Exit) {
                auto& exit = Screen<WidgetExit>(root, "exit");
                MenuFind::OnClick(exit.gameObject(), "btnExit", [&exit] { exit.btnExit_Clicked(); });
                widget = &exit;
            } else {
                widget = &Screen<FadingWidget>(root, "popup");
            }
            CloseButtons(widget->gameObject());
        }
        gui.PopupStructs.push_back({PopupName(popup), popup, widget, POPUP::None});
    }

    // Overlays: screens in no table, hidden until they show themselves.
    for (const MenuScreens::Builder* build : MenuScreens::OverlayBuilders()) {
        if (MenuWidget* overlay = (*build)(root))
            StartHidden(*overlay);
    }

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
