/*
 * Builds the shop's rows once from a single sample object and fills them again whenever the popup
 * receives its data. Awake copies the sample, binds the copies and sorts them into video rows and
 * exchange rows. SetData then reopens the exchange flag that the rows share, scrolls to the part
 * asked for and initialises the rows. After that, Update only refreshes the sale countdown and the
 * video rows.
 */
#include "game/screens/rewards/WidgetBuyGold.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIScrollBar.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuFind.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/rewards/RewardRules.h"

#include <random>

using namespace ScreenBits;

void WidgetBuyGold::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    SampleShopItem = MenuFind::Child(root, "SampleShopItem");
    scrBottom = MenuFind::Get<engine::UIScrollBar>(root, "scrBottom");
    lblSaleFinishTime = MenuFind::Get<engine::UILabel>(root, "lblSaleFinishTime");
    if (!SampleShopItem)
        return;
    // Runs before UIRows::Make, so the rows are made from a sample that is already mirrored.
    ScreenMirror::MirrorForReading(*SampleShopItem);
    const int offers = static_cast<int>(CommonDB::ExGold2MoneyItems.size());
    std::vector<GUIShopItemContainer*> rows;
    engine::UIRows::Make(*SampleShopItem, 3 + offers, {0.0f, -static_cast<float>(ItemDistant), 0.0f},
                         [&](engine::GameObject& row, int) {
                             auto& item = row.AddComponent<GUIShopItemContainer>();
                             item.Bind();
                             // The rows all point at this widget's one flag, so clearing it
                             // through one row closes the exchange for the others too. The widget
                             // must therefore outlive its rows.
                             item.ActionOpen = &ActionOpen;
                             rows.push_back(&item);
                         });
    const GUIShopItemContainer::Type videos[] = {GUIShopItemContainer::Type::VideoSpinWheel,
                                                 GUIShopItemContainer::Type::VideoGold,
                                                 GUIShopItemContainer::Type::VideoOil};
    // With 5 offers there are 8 rows: rows 0 to 2 become the videos and rows 3 to 7 become
    // OilItems 0 to 4. The exchange rows get their offer index only in SetData.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < 3) {
            rows[i]->Initialize(0, videos[i]);
            VidAdItems.push_back(rows[i]);
        } else {
            OilItems.push_back(rows[i]);
        }
    }
}

void WidgetBuyGold::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    ActionOpen = true;
    // Without an argument the kind is empty and the scroll bar stays where it is, but the rows are
    // still refreshed.
    const std::string kind = widgetData.empty() ? std::string() : widgetData[0];
    if (scrBottom) {
        if (kind == "Gold") {
            // The seed is fixed, so each run of the program draws the same series of offsets. With
            // GoldScrollPos at 0.4 the bar lands between about 0.401 and 0.405.
            static std::mt19937 random(7);
            scrBottom->SetValue(GoldScrollPos +
                                std::uniform_real_distribution<float>(0.001f, 0.005f)(random));
            ZorvanAnalytics::AddTag("shop_clicked", 1);
        } else if (kind == "Oil") {
            scrBottom->SetValue(OilScrollPos);
        }
    }
    for (std::size_t i = 0; i < OilItems.size(); ++i)
        OilItems[i]->Initialize(static_cast<int>(i), GUIShopItemContainer::Type::Exchange);
    for (GUIShopItemContainer* row : VidAdItems)
        row->Initialize(0, row->MyType);
}

void WidgetBuyGold::UpdateGUIInfo() {
    Text(lblSaleFinishTime, RewardRules::WaitText(SaleFinishTime - GameManager::CurrentTimeRough(), ""));
    for (GUIShopItemContainer* row : VidAdItems)
        row->UpdateGUIInfo();
}

void WidgetBuyGold::Update() {
    FadingWidget::Update();
    if (DebugScroll && scrBottom)
        engine::Log::Info("BuyGold scroll " + std::to_string(scrBottom->value()));
    if (UpdateOnSecond)
        UpdateGUIInfo();
}
