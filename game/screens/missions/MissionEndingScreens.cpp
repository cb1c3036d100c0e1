#include "game/screens/missions/MissionEndingScreens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuShell.h"
#include "game/screens/missions/GUITutorial.h"
#include "game/screens/missions/NetMessages.h"
#include "game/screens/missions/WidgetLevelUp.h"
#include "game/screens/missions/WidgetMissionEnding.h"

namespace MissionEndingScreens {

void Register() {
    MenuShell::AddScreens(&Build);
}

void Build(GUIManager& gui, engine::GameObject& root) {
    auto& ending = MenuLayouts::Build("ending", root).AddComponent<WidgetMissionEnding>();
    MenuShell::SetSection(gui, SECTION::MissionEnding, ending);
    // Hidden until shown, also in menus that are already running (the race tools).
    MenuShell::StartHidden(ending);

    engine::GameObject& levelUpObject = MenuLayouts::Build("levelup", root);
    auto& levelUp = levelUpObject.AddComponent<WidgetLevelUp>();
    MenuFind::OnClick(levelUpObject, "btnClose", [] { GUIManager::GoBacK(); });
    MenuShell::SetPopup(gui, POPUP::LevelUp, levelUp);
    MenuShell::StartHidden(levelUp);

    // The tutorial waits hidden for the start sequence; the link stays awake to hand it over.
    engine::GameObject& tutorial = MenuLayouts::Build("tutorial", root);
    tutorial.AddComponent<GUITutorial>();
    tutorial.SetActive(false);
    engine::GameObject& link = gui.world().CreateObject("Tutorial Link", &root);
    link.AddComponent<GUITutorialLink>().Tutorial = &tutorial;

    NetMessages::Install();
}

} // namespace MissionEndingScreens
