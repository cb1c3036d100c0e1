/*
 * Redraws the bottom bar from the current section and turns clicks on its four buttons into
 * navigation. Awake finds the widgets and connects the click handlers. Each handler reads the
 * section to decide what its button means at that moment, acts, and then calls
 * UpdateBottomContainer. That method takes its state from GUIManager's section and the settings
 * page hook, and GUIManager calls it too after navigation.
 */
#include "game/menus/GUIBottom.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"
#include "game/menus/MenuFind.h"

namespace {

// Default and hover get the same colour, so pointing at a button does not hide whether it is
// toggled.
void Paint(engine::UIButton* button, const glm::vec4& colour) {
    if (!button)
        return;
    button->defaultColor = colour;
    button->hoverColor = colour;
}

// Icon and label are updated independently, so a button that lacks one still gets the other.
void SetIcon(engine::UISprite* icon, engine::UILabel* label, const std::string& sprite, Dic text) {
    if (icon)
        icon->spriteName = sprite;
    if (label)
        label->text = GUIManager::LangFix(GameDic::tr(text));
}

void SetVisible(engine::UIButton* button, bool visible) {
    if (button)
        button->gameObject().SetActive(visible);
}

} // namespace

void GUIBottom::Awake() {
    // The base class looks up CenterContainer in its own Awake, so that has to run as well.
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    iconSetting = MenuFind::Get<engine::UISprite>(root, "iconSetting");
    iconBack = MenuFind::Get<engine::UISprite>(root, "iconBack");
    lblBtn2 = MenuFind::Get<engine::UILabel>(root, "lblBtn2");
    lblBtn3 = MenuFind::Get<engine::UILabel>(root, "lblBtn3");
    lblBtn4 = MenuFind::Get<engine::UILabel>(root, "lblBtn4");
    iconBtn2 = MenuFind::Get<engine::UISprite>(root, "iconBtn2");
    iconBtn3 = MenuFind::Get<engine::UISprite>(root, "iconBtn3");
    iconBtn4 = MenuFind::Get<engine::UISprite>(root, "iconBtn4");
    btn1 = MenuFind::Get<engine::UIButton>(root, "btn1");
    btn2 = MenuFind::Get<engine::UIButton>(root, "btn2");
    btn3 = MenuFind::Get<engine::UIButton>(root, "btn3");
    btn4 = MenuFind::Get<engine::UIButton>(root, "btn4");
    // The handlers capture this and are appended to onClick, so the buttons must not fire after
    // the bar is gone.
    if (btn1)
        btn1->onClick.push_back([this] { btn1stButton_Clicked(); });
    if (btn2)
        btn2->onClick.push_back([this] { btn2ndButton_Clicked(); });
    if (btn3)
        btn3->onClick.push_back([this] { btn3rdButton_Clicked(); });
    if (btn4)
        btn4->onClick.push_back([this] { btn4thButton_Clicked(); });
}

void GUIBottom::UpdateBottomContainer() {
    const glm::vec4 normal = GameColors::Me ? GameColors::Me->BottomButtonDefault : glm::vec4(1.0f);
    const glm::vec4 toggled = GameColors::Me ? GameColors::Me->BottomButtonToggled : glm::vec4(1.0f);
    // Clears the highlight left by the previous section or page before a case below paints its
    // own.
    for (engine::UIButton* button : {btn1, btn2, btn3, btn4})
        Paint(button, normal);
    // Shows one icon of the pair and hides the other: the back icon for true, the settings icon
    // for false.
    auto backIcon = [this](bool back) {
        if (iconSetting)
            iconSetting->gameObject().SetActive(!back);
        if (iconBack)
            iconBack->gameObject().SetActive(back);
    };
    const SECTION section = GUIManager::CurrentSectionValue();
    switch (section) {
    case SECTION::Home:
        backIcon(false);
        // The single-tab sections below hide these two buttons, so Home has to bring them back.
        SetVisible(btn3, true);
        SetVisible(btn4, true);
        SetIcon(iconBtn2, lblBtn2, strSpriteNameShop, Dic::garage);
        SetIcon(iconBtn3, lblBtn3, strSpriteNameGarage, Dic::upgrade);
        SetIcon(iconBtn4, lblBtn4, strSpriteNameLeader, Dic::leaderBoard);
        break;
    case SECTION::BikeShop:
    case SECTION::SelectMission:
    case SECTION::Garage:
    case SECTION::OnlineMission:
        backIcon(true);
        // Button 2 stands for the open screen itself here, so it is shown toggled and the other
        // tabs are hidden.
        Paint(btn2, toggled);
        SetVisible(btn3, false);
        SetVisible(btn4, false);
        if (section == SECTION::BikeShop)
            SetIcon(iconBtn2, lblBtn2, strSpriteNameShop, Dic::garage);
        else if (section == SECTION::Garage)
            SetIcon(iconBtn2, lblBtn2, strSpriteNameGarage, Dic::upgrade);
        else
            SetIcon(iconBtn2, lblBtn2, strSpriteNameRace, Dic::race);
        break;
    case SECTION::Setting: {
        backIcon(true);
        SetVisible(btn3, true);
        SetVisible(btn4, true);
        SetIcon(iconBtn2, lblBtn2, strSpriteNameDisplay, Dic::display);
        SetIcon(iconBtn3, lblBtn3, strSpriteNameControl, Dic::game_control);
        SetIcon(iconBtn4, lblBtn4, strSpriteNameSound, Dic::sound);
        // Without the hook the page is -1 and no button is toggled. Pages start at button 2, so
        // page 1 toggles btn3.
        const int page = VisibleSettingsPage ? VisibleSettingsPage() : -1;
        engine::UIButton* pages[] = {btn2, btn3, btn4};
        if (page >= 0 && page < 3)
            Paint(pages[page], toggled);
        break;
    }
    default:
        // Other sections only switch to the back icon: buttons 3 and 4 and the tab icons and texts
        // keep what the previous section gave them.
        backIcon(true);
        break;
    }
}

void GUIBottom::btn1stButton_Clicked() {
    if (GUIManager::CurrentSectionValue() == SECTION::Home)
        GUIManager::GoToSection(SECTION::Setting, "");
    else
        GUIManager::GoBacK();
    UpdateBottomContainer();
}

// In the shop, garage and mission sections neither branch applies, so button 2 does nothing there
// beyond the redraw.
void GUIBottom::btn2ndButton_Clicked() {
    const SECTION section = GUIManager::CurrentSectionValue();
    if (section == SECTION::Setting && ShowSettingsPage)
        ShowSettingsPage(0);
    else if (section == SECTION::Home)
        GUIManager::GoToSection(SECTION::BikeShop, "Shop");
    // Switching a settings page leaves the section unchanged, so this redraw is what moves the
    // highlight to the new page.
    UpdateBottomContainer();
}

// Both actions depend on a hook; while the one for the current section is empty, the click only
// redraws the bar.
void GUIBottom::btn3rdButton_Clicked() {
    const SECTION section = GUIManager::CurrentSectionValue();
    if (section == SECTION::Setting && ShowSettingsPage)
        ShowSettingsPage(1);
    else if (section == SECTION::Home && OpenUpgradeTab)
        OpenUpgradeTab();
    UpdateBottomContainer();
}

// The leaderboard is a popup, so the section stays Home and the bar keeps its home layout.
void GUIBottom::btn4thButton_Clicked() {
    const SECTION section = GUIManager::CurrentSectionValue();
    if (section == SECTION::Setting && ShowSettingsPage)
        ShowSettingsPage(2);
    else if (section == SECTION::Home)
        GUIManager::ShowPopupMessage(POPUP::LeaderBoard, "");
    UpdateBottomContainer();
}
