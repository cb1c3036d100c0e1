#include "game/screens/missions/MissionScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuShell.h"
#include "game/screens/missions/WidgetLoadMission.h"
#include "game/screens/missions/WidgetMissionType.h"
#include "game/screens/missions/WidgetSelectMission.h"

void RegisterMissionScreens() {
    MenuShell::RegisterSection(SECTION::SelectMission, [](engine::GameObject& root) -> MenuWidget& {
        return MenuLayouts::Build("selectmission", root).AddComponent<WidgetSelectMission>();
    });
    MenuShell::RegisterSection(SECTION::LoadMission, [](engine::GameObject& root) -> MenuWidget& {
        return MenuLayouts::Build("loading", root).AddComponent<WidgetLoadMission>();
    });
    MenuShell::RegisterPopup(POPUP::MissionType, [](engine::GameObject& root) -> MenuWidget& {
        return MenuLayouts::Build("missiontype", root).AddComponent<WidgetMissionType>();
    });
}
