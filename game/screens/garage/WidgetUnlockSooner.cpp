/*
 * Prices an early unlock from the levels the player still lacks and sends the request when the
 * button is pressed. SetData reads the target and its kind from the data fields, then fills the
 * labels and arms the button for one press. The press closes the popup, asks GarageRules again,
 * and only then sends the unlock and shows the bike in the showcase.
 */
#include "game/screens/garage/WidgetUnlockSooner.h"

#include "engine/scene/GameObject.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/GarageRules.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/garage/WidgetShopGarageShowcase.h"

#include <charconv>

using namespace ScreenBits;

namespace {

// The whole field has to be a number: "12" gives 12, while "12a", an empty field, a missing one or
// one too large for an int gives the fallback.
int Number(const std::vector<std::string>& fields, std::size_t i, int fallback) {
    if (i >= fields.size())
        return fallback;
    int v = fallback;
    const std::string& f = fields[i];
    const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    return r.ec == std::errc() && r.ptr == f.data() + f.size() ? v : fallback;
}

} // namespace

void WidgetUnlockSooner::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    lblMain = MenuFind::Get<engine::UILabel>(root, "lblMain");
    lblCost = MenuFind::Get<engine::UILabel>(root, "lblCost");
    MenuFind::OnClick(root, "btnUnlock", [this] { btnUnlock_Clicked(); });
}

void WidgetUnlockSooner::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    m_acted = false;
    UID = Number(widgetData, 0, -1);
    const int type = Number(widgetData, 1, -1);
    MyType = static_cast<Type>(type);
    const GameClient* client = GameManager::Client.get();
    int target = 0;
    std::string text;
    if (type == static_cast<int>(Type::UnlockBike)) {
        if (UID >= 0 && UID < static_cast<int>(CommonDB::Bikes.size()))
            target = CommonDB::Bikes[static_cast<std::size_t>(UID)].UnlockLevel;
        text = GameDic::tr(Dic::not_enough_level);
    } else if (type == static_cast<int>(Type::UnlockOnline)) {
        target = CommonDB::MinMultiplayerLevel;
        text = GameDic::tr(Dic::not_enough_level);
    }
    const int level = client ? CommonDB::ScoreToLevel(client->trophy.Get()) : 0;
    // At 100 gold a level, a bike of level 7 costs a level 4 player 300.
    Cost = CommonDB::UnlockGoldPerLevel.Get() * (target - level);
    // The dictionary text marks its line breaks with '#'. They are replaced before the level is
    // put in.
    for (char& c : text)
        if (c == '#')
            c = '\n';
    Text(lblMain, GUIManager::LangFix(MenuText::Format(text, {std::to_string(target)})));
    Text(lblCost, MenuText::N0(Cost));
    if (lblCost)
        lblCost->color = PriceColour(client && client->gold.Get() >= Cost);
    Play(clipStart);
}

void WidgetUnlockSooner::btnUnlock_Clicked() {
    if (m_acted)
        return; // one unlock per showing
    // Set before the popup closes, so another press during the closing does nothing.
    m_acted = true;
    const GameClient* client = GameManager::Client.get();
    GUIManager::GoBacK(); // closes the popup
    if (!client || MyType != Type::UnlockBike)
        return;
    switch (GarageRules::CanUnlock(*client, UID)) {
    case GarageRules::Refusal::None:
        break;
    case GarageRules::Refusal::Gold:
        GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughGold);
        return;
    default:
        return; // already open, unavailable, or a cost that would credit gold
    }
    PacketManager::BikeUnlock(UID);
    // Acts as if the bike's row had been pressed. Hidden rows are passed over, since they can hold
    // a uid from an earlier list.
    if (auto* showcase = GUIManager::Section<WidgetShopGarageShowcase>())
        for (GUIShowCaseScrollItem* row : showcase->ScrollItems)
            if (row->BikeUID == UID && row->gameObject().activeSelf())
                row->btnShow_Clicked();
}
