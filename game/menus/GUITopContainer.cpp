/*
 * Looks up the bar's labels and gold effect by name once, in Awake, and routes its four buttons to
 * GUIManager: three open a popup and one goes back.
 */
#include "game/menus/GUITopContainer.h"

#include "engine/ui/UILabel.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"

void GUITopContainer::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    // A name missing from the layout leaves its pointer null, so code that uses these fields has
    // to check them.
    lblClientName = MenuFind::Get<engine::UILabel>(root, "lblClientName");
    lblClientLevel = MenuFind::Get<engine::UILabel>(root, "lblClientLevel");
    lblGold = MenuFind::Get<engine::UILabel>(root, "lblGold");
    lblOil = MenuFind::Get<engine::UILabel>(root, "lblOil");
    GoldEffect = MenuFind::Child(root, "GoldEffect");
    MenuFind::OnClick(root, "btnClient", [this] { btnClient_Clicked(); });
    MenuFind::OnClick(root, "btnGold", [this] { btnGold_Clicked(); });
    MenuFind::OnClick(root, "btnOil", [this] { btnOil_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [this] { btnClose_Clicked(); });
}

void GUITopContainer::btnClient_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::ClientProperties, "");
}
// Gold and oil open the same popup; only the text argument tells them apart.
void GUITopContainer::btnGold_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Gold");
}
void GUITopContainer::btnOil_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::BuyGold, "Oil");
}
void GUITopContainer::btnClose_Clicked() {
    GUIManager::GoBacK();
}
