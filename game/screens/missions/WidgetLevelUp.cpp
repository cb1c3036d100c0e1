/*
 * Shows the player's level and the gold owed for levelling up, and pays that gold when the player
 * gathers it. SetData only displays the debt; the click handler is where it is taken and added to
 * the profile. The popup fades through its container's alpha, which follows ShowPercent.
 */
#include "game/screens/missions/WidgetLevelUp.h"

#include "game/screens/missions/ScreenMirror.h"

#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/ads/VideoADManager.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"

#include <limits>

void WidgetLevelUp::Awake() {
    engine::GameObject& root = gameObject();
    lblLevel = MenuFind::Get<engine::UILabel>(root, "lblLevel");
    lblPrize = MenuFind::Get<engine::UILabel>(root, "lblPrize");
    Container = MenuFind::Get<engine::UIWidget>(root, "Center Container");
    // The level and prize rows read from the right in Persian: their icons lead.
    if (engine::GameObject* panel = MenuFind::Child(root, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    MenuFind::OnClick(root, "btnGather", [this] { btnGather_Clicked(); });
}

void WidgetLevelUp::SetData(const std::string& serializedData) {
    if (GameDic::Store.Region == MarketRegion::Iran)
        VideoADManager::ShowInterstitial(0);
    MenuWidget::SetData(serializedData);
    // Without a profile the popup shows level 1.
    const GameClient* client = GameManager::Client.get();
    if (lblLevel)
        lblLevel->text = std::to_string(client ? CommonDB::ScoreToLevel(client->trophy) : 1);
    // The amount gathering credits, however many races or levels it was earned in.
    if (lblPrize)
        lblPrize->text = std::to_string(LevelUpGoldOwed::Get());
}

void WidgetLevelUp::btnGather_Clicked() {
    GameClient* client = GameManager::Client.get();
    // Once the debt is taken, another click finds nothing owed and only closes the popup.
    if (client && LevelUpGoldOwed::Get() > 0) {
        // The sum is made in long long so that it cannot overflow an int before it is capped:
        // 2147483000 plus 1000 is 2147484000, which is stored as 2147483647.
        const long long gold = static_cast<long long>(client->gold.Get()) + LevelUpGoldOwed::Take();
        client->gold = static_cast<int>(std::min<long long>(gold, std::numeric_limits<int>::max()));
        PacketManager::ClientUpdate(std::vector<std::string>{"gold"});
        // The gold and the cleared debt reach the device in one write.
        engine::Prefs::Flush();
    }
    // The popup closes even when there was no profile or nothing to credit.
    GUIManager::GoBacK();
}

void WidgetLevelUp::Update() {
    MenuWidget::Update();
    if (Container)
        Container->alpha = ShowPercent;
}
