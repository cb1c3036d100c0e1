#include "game/screens/missions/MissionEndingScreens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/MenuShell.h"
#include "game/screens/missions/GUITutorial.h"
#include "game/screens/missions/NetMessages.h"
#include "game/screens/missions/WidgetLevelUp.h"
#include "game/screens/missions/WidgetMissionEnding.h"

namespace {

MenuWidget* BuildEnding(engine::GameObject& root) {
    auto& ending = MenuLayouts::Build("ending", root).AddComponent<WidgetMissionEnding>();
    // Hidden until shown, also in menus that are already running.
    MenuShell::StartHidden(ending);
    // The tutorial waits hidden for the start sequence; the link stays awake to hand it over.
    engine::GameObject& tutorial = MenuLayouts::Build("tutorial", root);
    tutorial.AddComponent<GUITutorial>();
    tutorial.SetActive(false);
    engine::GameObject& link = root.world().CreateObject("Tutorial Link", &root);
    link.AddComponent<GUITutorialLink>().Tutorial = &tutorial;
    // The request messages reach the menus these screens are part of.
    NetMessages::Install();
    return &ending;
}

MenuWidget* BuildLevelUp(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("levelup", root);
    auto& levelUp = object.AddComponent<WidgetLevelUp>();
    MenuFind::OnClick(object, "btnClose", [] { GUIManager::GoBacK(); });
    MenuShell::StartHidden(levelUp);
    return &levelUp;
}

} // namespace

namespace MissionEndingScreens {

void Register() {
    MenuScreens::SetSection(SECTION::MissionEnding, &BuildEnding);
    MenuScreens::SetPopup(POPUP::LevelUp, &BuildLevelUp);
}

void BuildInto(GUIManager& gui, engine::GameObject& root) {
    gui.SetSectionWidget(SECTION::MissionEnding, BuildEnding(root));
    if (PopupStruct* row = gui.FindPopup(POPUP::LevelUp))
        row->PopupWidget = BuildLevelUp(root);
}

} // namespace MissionEndingScreens
