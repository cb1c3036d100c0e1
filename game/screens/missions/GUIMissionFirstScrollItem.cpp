/*
 * Splits a class's missions into three level lists, shows the class totals and hands each list to
 * its level button. FindParts comes first, since it sets up the buttons and binds their clicks;
 * Initialize then fills the lists that the click handlers read later. All three handlers go
 * through OpenLevel, which checks the player's bike before it passes a list to the mission screen.
 */
#include "game/screens/missions/GUIMissionFirstScrollItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/profile/GameClient.h"
#include "game/screens/missions/MissionLists.h"
#include "game/screens/missions/WidgetSelectMission.h"

#include <algorithm>

namespace {

// Reuses the object's container component or adds one, so calling it again does not stack a
// second. A missing object gives null, and the card then simply lacks that level.
GUIMissionFirstButtonContainer* LevelButton(engine::GameObject& root, const char* name,
                                            GUIMissionFirstButtonContainer::KIND kind) {
    engine::GameObject* object = MenuFind::Child(root, name);
    if (!object)
        return nullptr;
    auto* button = object->GetComponent<GUIMissionFirstButtonContainer>();
    if (!button)
        button = &object->AddComponent<GUIMissionFirstButtonContainer>();
    button->MyKind = kind;
    button->FindParts();
    return button;
}

// The database class of the player's bike; empty when bike_id is outside the table.
std::string PlayerBikeClass() {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return {};
    const int bike = client->bike_id.Get();
    // Both ends are checked because the id indexes the table directly. The empty string returned
    // instead differs from any real class name, so OpenLevel refuses the level.
    if (bike < 0 || bike >= static_cast<int>(CommonDB::Bikes.size()))
        return {};
    return CommonDB::Bikes[static_cast<std::size_t>(bike)].Class;
}

// Fills in only the first placeholder, whose length is the 3 below: "Use {0}" with "B" becomes
// "Use B". Text without a placeholder comes back unchanged.
std::string Format0(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

} // namespace

void GUIMissionFirstScrollItem::FindParts() {
    engine::GameObject& root = gameObject();
    Background = MenuFind::Get<engine::UISprite>(root, "Background");
    lblTitle = MenuFind::Get<engine::UILabel>(root, "lblTitle");
    lblStars = MenuFind::Get<engine::UILabel>(root, "lblClassStars");
    lblPercent = MenuFind::Get<engine::UILabel>(root, "lblClassPercent");
    prgStars = MenuFind::Get<engine::UIProgressBar>(root, "prgClassStars");
    prgPercent = MenuFind::Get<engine::UIProgressBar>(root, "prgClassPercent");
    btnAmature = LevelButton(root, "btnAmature", GUIMissionFirstButtonContainer::KIND::Amature);
    btnPro = LevelButton(root, "btnPro", GUIMissionFirstButtonContainer::KIND::Pro);
    btnChampion = LevelButton(root, "btnChampion", GUIMissionFirstButtonContainer::KIND::Champion);
    // The handlers hold a plain pointer to this card, so they must not be called once it is
    // destroyed.
    engine::UIRows::Bind(root, "btnAmature", [this] { btnAmature_Clicked(); });
    engine::UIRows::Bind(root, "btnPro", [this] { btnPro_Clicked(); });
    engine::UIRows::Bind(root, "btnChampion", [this] { btnChampion_Clicked(); });
}

const char* GUIMissionFirstScrollItem::ClassString() const {
    // Class is a public field and may be set without Initialize, so it is clamped again before
    // indexing: 7 reads entry 4 and -1 reads entry 0.
    return MissionLists::Class2Str[static_cast<std::size_t>(std::clamp(Class, 0, 4))];
}

void GUIMissionFirstScrollItem::Initialize(int c) {
    Class = std::clamp(c, 0, 4);
    if (auto* widget = GetComponent<engine::UIWidget>())
        widget->uid = Class;
    const std::string cls = ClassString();
    if (lblTitle)
        lblTitle->text = cls;
    // The class list must be filled first, because the three level lists are filtered out of it.
    dbClassMissions = MissionLists::ClassMissions(cls);
    dbAmrMissions = MissionLists::LevelMissions(dbClassMissions, "Amr");
    dbProMissions = MissionLists::LevelMissions(dbClassMissions, "Pro");
    dbChampMissions = MissionLists::LevelMissions(dbClassMissions, "Chp");
    const MissionLists::Summary s = MissionLists::Summarise(dbClassMissions);
    victories = s.Wins;
    if (lblStars)
        lblStars->text = MissionLists::StarsText(s);
    if (prgStars)
        prgStars->SetValue(s.StarsFraction());
    if (prgPercent)
        prgPercent->SetValue(s.WinsFraction());
    if (lblPercent)
        lblPercent->text = MissionLists::PercentText(s.WinsFraction());
    // Pointers pair each button with its list, so no list is copied and a missing button is
    // skipped in one place.
    const std::pair<GUIMissionFirstButtonContainer*, const std::vector<int>*> levels[] = {
        {btnAmature, &dbAmrMissions}, {btnPro, &dbProMissions}, {btnChampion, &dbChampMissions}};
    for (const auto& [button, list] : levels)
        if (button)
            button->Initialize(*list);
    // Read only after the loop, since the button's own Initialize sets the flag. The amateur level
    // decides for the whole card: class "B" gives "Class B Color" when it is open and "Class B BW"
    // otherwise.
    const bool open = btnAmature && btnAmature->Unlocked;
    if (Background)
        Background->spriteName = "Class " + cls + (open ? " Color" : " BW");
}

void GUIMissionFirstScrollItem::OpenLevel(const std::vector<int>& missions) {
    const std::string cls = ClassString();
    // Compared at the moment of the press, so a bike changed after the card was filled counts.
    if (PlayerBikeClass() != cls) {
        GUIManager::ShowToast(GUIManager::LangFix(Format0(GameDic::tr(Dic::wrong_class), cls)), 1.0f);
        return;
    }
    if (WidgetSelectMission* screen = GUIManager::Section<WidgetSelectMission>())
        screen->GotoSecondItems(missions);
}

void GUIMissionFirstScrollItem::btnAmature_Clicked() {
    OpenLevel(dbAmrMissions);
}
void GUIMissionFirstScrollItem::btnPro_Clicked() {
    OpenLevel(dbProMissions);
}
void GUIMissionFirstScrollItem::btnChampion_Clicked() {
    OpenLevel(dbChampMissions);
}
