/*
 * Shows one class of the online races and decides whether a press may open the search. Bind finds
 * the parts, Initialize copies a table row and paints it against the current profile, and the
 * button handler checks bike and gold again at the moment of the press. No gold is taken here; the
 * press only opens the search popup with the class number.
 */
#include "game/screens/social/GUIOnlineMissionContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/core/NumberFormat.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"

using namespace ScreenBits;

void GUIOnlineMissionContainer::Bind() {
    engine::GameObject& row = gameObject();
    Background = MenuFind::Get<engine::UISprite>(row, "Background");
    lblTitle = MenuFind::Get<engine::UILabel>(row, "lblTitle");
    lblCost = MenuFind::Get<engine::UILabel>(row, "lblCost");
    lblPrizeGold = MenuFind::Get<engine::UILabel>(row, "lblPrizeGold");
    lblPrizeScore = MenuFind::Get<engine::UILabel>(row, "lblPrizeScore");
    btnSearch = MenuFind::Get<engine::UIButton>(row, "btnSearch");
    sprFade = MenuFind::Child(row, "sprFade");
    engine::UIRows::Bind(row, "btnSearch", [this] { btnSearch_Clicked(); });
}

// Compares the bike's Class with Row.Title, so Initialize must have copied a row first. No
// profile, or a bike id outside the table such as -1, counts as no match.
bool GUIOnlineMissionContainer::ClassMatches() const {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return false;
    const int bike = client->bike_id.Get();
    if (bike < 0 || bike >= static_cast<int>(CommonDB::Bikes.size()))
        return false;
    return CommonDB::Bikes[static_cast<std::size_t>(bike)].Class == Row.Title;
}

void GUIOnlineMissionContainer::Initialize(const OnlineMissionRow& row) {
    // WidgetOnlineMission::UpdateGUIInfo passes this object's own Row back in, so the assignment
    // must stay harmless when source and target are the same.
    Row = row;
    Class = row.Class;
    if (auto* widget = gameObject().GetComponent<engine::UIWidget>())
        widget->uid = row.Class;
    Text(lblTitle, row.Title);
    Text(lblCost, NumberFormat::N0(row.Cost));
    Text(lblPrizeGold, NumberFormat::N0(row.PrizeGold));
    Text(lblPrizeScore, NumberFormat::N0(row.PrizeScore));
    const GameClient* client = GameManager::Client.get();
    // Equality is enough, in step with the test in btnSearch_Clicked: at a cost of 500, 500 gold
    // passes and 499 does not.
    if (lblCost)
        lblCost->color = PriceColour(client && client->gold.Get() >= row.Cost);
    const bool mine = ClassMatches();
    // A Title of "A" gives the sprite "Class A Color" on a matching bike and "Class A BW"
    // otherwise.
    if (Background)
        Background->spriteName = "Class " + row.Title + (mine ? " Color" : " BW");
    Active(sprFade, !mine);
}

void GUIOnlineMissionContainer::btnSearch_Clicked() {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    // The class is checked before the gold, so a player who lacks both hears about the bike first.
    if (!ClassMatches()) {
        GUIManager::ShowToast(
            GUIManager::LangFix(NumberFormat::Substitute(GameDic::tr(Dic::wrong_class), {Row.Title})), 1.5f);
        return;
    }
    if (client->gold.Get() < Row.Cost) {
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughGold);
        return;
    }
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, std::to_string(Class));
}
