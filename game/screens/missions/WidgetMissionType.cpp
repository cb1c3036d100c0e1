/*
 * Wires the popup's two buttons by name on Awake; the campaign button opens mission selection and
 * then closes the popup, while the online button's handler does nothing.
 */
#include "game/screens/missions/WidgetMissionType.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"

void WidgetMissionType::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    btnOnline = MenuFind::Get<engine::UIButton>(root, "btnOnline");
    objLock = MenuFind::Child(root, "objLock");
    lblLockTitle = MenuFind::Get<engine::UILabel>(root, "lblLockTitle");
    lblLockMain = MenuFind::Get<engine::UILabel>(root, "lblLockMain");
    MenuFind::OnClick(root, "btnCampain", [this] { btnCampain_Clicked(); });
    MenuFind::OnClick(root, "btnOnline", [this] { btnOnline_Clicked(); });
}

void WidgetMissionType::btnCampain_Clicked() {
    // The section is switched first and the popup closed last. The bottom bar's container is
    // refreshed in between, if the manager and the bar exist.
    GUIManager::GoToSection(SECTION::SelectMission, "");
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
    GUIManager::GoBacK(); // closes this popup
}
