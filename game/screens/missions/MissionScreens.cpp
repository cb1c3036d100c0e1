/*
 * Registers the builders for mission selection, the loading screen and the mission-type popup.
 * Each builder lays out its named layout below the root it is given, adds the widget that drives
 * it and returns that widget to the menus.
 */
#include "game/screens/missions/MissionScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/missions/WidgetLoadMission.h"
#include "game/screens/missions/WidgetMissionType.h"
#include "game/screens/missions/WidgetSelectMission.h"

void RegisterMissionScreens() {
    MenuScreens::SetSection(SECTION::SelectMission, [](engine::GameObject& root) -> MenuWidget* {
        return &MenuLayouts::Build("selectmission", root).AddComponent<WidgetSelectMission>();
    });
    MenuScreens::SetSection(SECTION::LoadMission, [](engine::GameObject& root) -> MenuWidget* {
        return &MenuLayouts::Build("loading", root).AddComponent<WidgetLoadMission>();
    });
    MenuScreens::SetPopup(POPUP::MissionType, [](engine::GameObject& root) -> MenuWidget* {
        auto& popup = MenuLayouts::Build("missiontype", root).AddComponent<WidgetMissionType>();
        // The close button is wired here, to the menus' general back action.
        MenuFind::OnClick(popup.gameObject(), "btnClose", [] { GUIManager::GoBacK(); });
        return &popup;
    });
}
