#include "game/hud/RaceHud.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "game/audio/GameClips.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/hud/GUIBikeName.h"
#include "game/hud/GUIBonusMessage.h"
#include "game/hud/GUIDistanceFromBack.h"
#include "game/hud/GUIMissionIndicator.h"
#include "game/hud/GUIOdometer.h"
#include "game/hud/GUIRadar.h"
#include "game/hud/GUIRanking.h"
#include "game/hud/GUIRankingItem.h"
#include "game/hud/GUITimeLap.h"
#include "game/hud/WidgetMissionAction.h"
#include "game/hud/WidgetMissionStarting.h"
#include "game/hud/WidgetPause.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuMirror.h"
#include "game/menus/MenuShell.h"
#include "game/mission/MissionManager.h"

namespace {

// Adds the named part's component when the layout has that part.
template <class T> T* Part(engine::GameObject& root, const char* name) {
    // A layout without this part is accepted: the caller gets null and no component is made.
    engine::GameObject* part = MenuFind::Child(root, name);
    return part ? &part->AddComponent<T>() : nullptr;
}

// A manager for races run without the game's menus (the race and ui commands): only the rows a
// race goes through. The first row stands for the screen before the race.
GUIManager& StandaloneManager(engine::World& world) {
    engine::GameObject& object = world.CreateObject("UIManager");
    // The object stays inactive until its rows and root exist, so the manager does not go live
    // with an empty section table.
    object.SetActive(false);
    auto& gui = object.AddComponent<GUIManager>();
    gui.SectionStructs = {
        {"Before Race", SECTION::SplashScreen, nullptr, SECTION::None, false},
        {"Load Mission", SECTION::LoadMission, nullptr, SECTION::None, false},
        {"Mission Starting", SECTION::MissionStarting, nullptr, SECTION::None, false},
        {"Mission Action", SECTION::MissionAction, nullptr, SECTION::None, false},
        {"Mission Ending", SECTION::MissionEnding, nullptr, SECTION::None, false},
        {"Pause", SECTION::Pause, nullptr, SECTION::MissionAction, false},
    };
    MenuShell::EnsureRoot(gui);
    object.SetActive(true);
    // No splash screen comes before such a race: the pause screen may stop time.
    if (!GameManager::Me)
        GameManager::IsOnSplashScreen = false;
    return gui;
}

void EnsureRow(GUIManager& gui, SECTION section, const char* name, SECTION back) {
    if (gui.FindSection(section))
        return;
    // Rows are appended only here, before the race screens exist; keep the current row valid.
    const SectionStruct* current = GUIManager::CurrentSection;
    // push_back may move the vector's storage and leave CurrentSection dangling. The index
    // survives the move: a pointer to row 2 is saved as 2 and taken again from the new storage; -1
    // stands for no current row.
    const std::ptrdiff_t index = current ? current - gui.SectionStructs.data() : -1;
    gui.SectionStructs.push_back({name, section, nullptr, back, false});
    if (index >= 0)
        GUIManager::CurrentSection = &gui.SectionStructs[static_cast<std::size_t>(index)];
}

} // namespace

void BuildRaceHud(engine::World& world) {
    GUIManager* gui = GUIManager::Me;
    if (!gui)
        gui = &StandaloneManager(world);
    if (GUIManager::Section<WidgetMissionAction>())
        return; // built once; the screens live as long as the menus
    engine::GameObject& root = MenuShell::EnsureRoot(*gui);

    engine::GameObject& startingObject = MenuLayouts::Build("starting", root);
    auto& starting = startingObject.AddComponent<WidgetMissionStarting>();

    engine::GameObject& hudObject = MenuLayouts::Build("hud", root);
    // The dials stay where a rider's eyes expect them in every language; the ranking's rows,
    // which are read, start from the right in a right-to-left language (before they are copied).
    if (engine::GameObject* row = MenuFind::Child(hudObject, "Ranking Item"))
        if (MenuMirror::MirrorForLanguage(*row))
            if (auto* name = MenuFind::Get<engine::UILabel>(*row, "lblName"))
                name->alignment = engine::TextAlign::Right;
    Part<GUIOdometer>(hudObject, "Odometer");
    Part<GUITimeLap>(hudObject, "TimeLap");
    Part<GUIRadar>(hudObject, "Radar");
    Part<GUIRankingItem>(hudObject, "Ranking Item");
    Part<GUIRanking>(hudObject, "Ranking");
    Part<GUIDistanceFromBack>(hudObject, "DistFromBack");
    Part<GUIBikeName>(hudObject, "BikeName");
    Part<GUIBonusMessage>(hudObject, "Bonus Message");
    if (auto* indicator = Part<GUIMissionIndicator>(hudObject, "Mission Indicator"))
        indicator->SetPercent(0.0f);
    auto& hud = hudObject.AddComponent<WidgetMissionAction>();
    hud.clipTrafficRed = GameClip("clipTrafficRed");
    hud.clipTrafficYellow = GameClip("clipTrafficYellow");
    hud.clipTrafficGreen = GameClip("clipTrafficGreen");

    engine::GameObject& pauseObject = MenuLayouts::Build("pause", root);
    auto& pause = pauseObject.AddComponent<WidgetPause>();

    if (GameDic::Lang)
        for (engine::GameObject* screen : {&startingObject, &hudObject, &pauseObject})
            GameDic::Lang->ApplyToInterface(*screen);
    // A right-to-left reader meets the menus' buttons from the other side: the pause and start
    // screens are mirrored (the race HUD keeps its dials where a rider's eyes expect them).
    for (engine::GameObject* screen : {&startingObject, &pauseObject})
        MenuMirror::MirrorForLanguage(*screen);

    EnsureRow(*gui, SECTION::MissionStarting, "Mission Starting", SECTION::None);
    EnsureRow(*gui, SECTION::MissionAction, "Mission Action", SECTION::None);
    EnsureRow(*gui, SECTION::Pause, "Pause", SECTION::MissionAction);
    gui->SetSectionWidget(SECTION::MissionStarting, &starting);
    gui->SetSectionWidget(SECTION::MissionAction, &hud);
    gui->SetSectionWidget(SECTION::Pause, &pause);
    for (MenuWidget* screen : {static_cast<MenuWidget*>(&starting), static_cast<MenuWidget*>(&hud),
                               static_cast<MenuWidget*>(&pause)})
        MenuShell::StartHidden(*screen);

    MissionManager::OnBonusMessage = [](const std::string& text) {
        GUIBonusMessage::ShowMessage(GUIManager::LangFix(text));
    };

    // A race that began before its screens existed: show the screen of the race's phase.
    if (MissionManager::Me && MissionManager::Me->Started()) {
        if (GameManager::GameMode == Game_MODE::MissionStarting &&
            !MissionManager::Me->StartSequenceRunning())
            GUIManager::GoToSection(SECTION::MissionStarting, "");
        else if (GameManager::GameMode == Game_MODE::MissionStarting ||
                 GameManager::GameMode == Game_MODE::MissionAction)
            GUIManager::GoToSection(SECTION::MissionAction, "");
    }
}
