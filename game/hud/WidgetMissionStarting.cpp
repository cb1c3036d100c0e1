/*
 * Looks up the intro overlay's children by name in Awake, fills in the mission name when the menu
 * passes its data, then runs two separate fades each frame. The main container follows the
 * widget's show value, while the background loses alpha at its own steady rate.
 */
#include "game/hud/WidgetMissionStarting.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/db/CommonDB.h"
#include "game/hud/HudMath.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionManager.h"

void WidgetMissionStarting::Awake() {
    engine::GameObject& root = gameObject();
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    SprBack = MenuFind::Get<engine::UISprite>(root, "SprBack");
    lblMissionName = MenuFind::Get<engine::UILabel>(root, "lblMissionName");
    MenuFind::OnClick(root, "btnStart", [this] { StartMission(); });
}

void WidgetMissionStarting::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const MissionManager* mission = MissionManager::Me;
    if (!lblMissionName || !mission)
        return;
    // MissionUID indexes CommonDB::Missions directly, so a value outside the list leaves the
    // label's text as it was.
    if (mission->MissionUID >= 0 && mission->MissionUID < static_cast<int>(CommonDB::Missions.size()))
        lblMissionName->text = GUIManager::LangFix(CommonDB::Missions[mission->MissionUID].Name);
}

void WidgetMissionStarting::OnEnable() {
    // Update only ever lowers this alpha, so each enable has to start the fade again from full.
    if (SprBack)
        SprBack->alpha = 1.0f;
}

void WidgetMissionStarting::Update() {
    MenuWidget::Update();
    if (MainContainer)
        MainContainer->alpha = ShowPercent;
    if (SprBack)
        SprBack->alpha = HudMath::Clamp01(SprBack->alpha - 0.2f * engine::Time::deltaTime());
}

void WidgetMissionStarting::StartMission() {
    MissionManager::StartMission();
}
