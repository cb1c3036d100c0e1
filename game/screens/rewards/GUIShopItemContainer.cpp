/*
 * Fills one shop row and carries out its press. Bind looks up the widgets and comes first, because
 * Initialize has nothing to write to without them. Initialize fixes the row's kind and draws its
 * face; for a video it ends in UpdateGUIInfo, which can be called again to refresh the cool-down.
 * An exchange face is drawn by Initialize alone, so its price colour stays as it was until the
 * next call. Both buttons lead to btnMain_Clicked, which reads the profile and the offer afresh
 * instead of relying on what the row displays.
 */
#include "game/screens/rewards/GUIShopItemContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRows.h"
#include "game/ads/ADReason.h"
#include "game/ads/VideoADManager.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/rewards/RewardRules.h"

using namespace ScreenBits;

void GUIShopItemContainer::Bind() {
    engine::GameObject& row = gameObject();
    lblTitle = MenuFind::Get<engine::UILabel>(row, "lblTitle");
    lblDescription = MenuFind::Get<engine::UILabel>(row, "lblDescription");
    lblPrice = MenuFind::Get<engine::UILabel>(row, "lblPrice");
    lblSalePercent = MenuFind::Get<engine::UILabel>(row, "lblSalePercent");
    lblPriceInit = MenuFind::Get<engine::UILabel>(row, "lblPriceInit");
    btnBuy = MenuFind::Get<engine::UIButton>(row, "btnBuy");
    iconMain = MenuFind::Get<engine::UISprite>(row, "iconMain");
    iconGold = MenuFind::Get<engine::UISprite>(row, "iconGold");
    objSale = MenuFind::Child(row, "objSale");
    objFree = MenuFind::Child(row, "objFree");
    btnMe = MenuFind::Get<engine::UIButton>(row, "btnMe");
    engine::UIRows::Bind(row, "btnMe", [this] { btnMain_Clicked(); });
    engine::UIRows::Bind(row, "btnBuy", [this] { btnMain_Clicked(); });
}

void GUIShopItemContainer::Initialize(int itemId, Type myType) {
    ItemId = itemId;
    MyType = myType;
    // An exchange row's uid is its offer index, 0 and up, while the videos get -2, -3 and -4 from
    // their Type values, so the two ranges do not meet.
    if (auto* w = GetComponent<engine::UIWidget>())
        w->uid = myType == Type::Exchange ? itemId : -static_cast<int>(myType);
    const GameClient* client = GameManager::Client.get();
    auto icon = [&](const std::string& name) {
        if (iconMain)
            iconMain->spriteName = name;
    };
    if (myType == Type::Exchange) {
        // A bad index leaves the earlier face in place, although MyType, ItemId and uid have
        // already changed; btnMain_Clicked repeats this test for that reason.
        if (itemId < 0 || itemId >= static_cast<int>(CommonDB::ExGold2MoneyItems.size()))
            return;
        const CommonDB::BuyMoneyData& item = CommonDB::ExGold2MoneyItems[static_cast<std::size_t>(itemId)];
        Text(lblTitle, GUIManager::LangFix(item.Title));
        Text(lblDescription,
             GUIManager::LangFix(MenuText::Format(item.Description, {MenuText::N0(item.MoneyAmount.Get())})));
        Text(lblPrice, MenuText::N0(item.GoldAmount.Get()));
        Active(iconGold, true);
        // The colour only tells whether the player can pay, and a missing profile counts as
        // unable. The buttons stay enabled either way, because a press without enough gold is
        // answered with a toast.
        if (lblPrice)
            lblPrice->color = PriceColour(client && client->gold.Get() >= item.GoldAmount.Get());
        // The icon number stops at 4: offer 2 takes "icon Oil (2)", while offers 4, 5 and beyond
        // share "icon Oil (4)".
        icon("icon Oil (" + std::to_string(std::min(itemId, 4)) + ")");
        Active(objFree, false);
        const std::optional<int> sale =
            RewardRules::SalePercent(item.MoneyAmount.Get(), item.InitMoneyAmount.Get());
        Active(objSale, sale.has_value());
        if (sale)
            Text(lblSalePercent, MenuText::N0(*sale) + "%");
        Text(lblPriceInit, MenuText::N0(item.InitMoneyAmount.Get()));
        Active(lblPriceInit, sale.has_value()); // the amount before the promotion, beside its badge
        // If this row showed a video in its cool-down before, UpdateGUIInfo left the buttons
        // disabled, and it skips exchange rows, so they are enabled again here.
        if (btnBuy)
            btnBuy->SetIsEnabled(true);
        if (btnMe)
            btnMe->SetIsEnabled(true);
        return;
    }
    switch (myType) {
    case Type::VideoSpinWheel:
        Text(lblTitle, Tr(Dic::vid_spinwheel_title));
        Text(lblDescription,
             GUIManager::LangFix(MenuText::Format(GameDic::tr(Dic::vid_spinwheel_content),
                                                  {MenuText::N0(CommonDB::VidGoldAmount())})));
        icon("icon spinwheel");
        break;
    case Type::VideoGold:
        Text(lblTitle, Tr(Dic::vid_gold_title));
        Text(lblDescription,
             GUIManager::LangFix(MenuText::Format(GameDic::tr(Dic::vid_gold_content),
                                                  {MenuText::N0(CommonDB::VidGoldAmount())})));
        icon("icon Gold (0)");
        break;
    default:
        Text(lblTitle, Tr(Dic::vid_oil_title));
        Text(lblDescription, GUIManager::LangFix(MenuText::Format(GameDic::tr(Dic::vid_oil_content),
                                                                  {MenuText::N0(CommonDB::VidOilAmount())})));
        icon("icon Oil (0)");
        break;
    }
    // Shared by the three video kinds: hides what an exchange face may have left visible before
    // the status is drawn.
    Active(iconGold, false);
    Active(objFree, true);
    Active(objSale, false);
    Active(lblPriceInit, false);
    UpdateGUIInfo();
}

// For a video the price label serves as the status: the ready text in yellow, or the remaining
// time in white with both buttons disabled.
void GUIShopItemContainer::UpdateGUIInfo() {
    if (MyType == Type::Exchange)
        return;
    const GameClient* client = GameManager::Client.get();
    // The wheel has no wait in this row, and without a profile there is none to compute, so both
    // cases read as ready.
    bool ready = true;
    std::string text = Tr(Dic::ready);
    if (MyType != Type::VideoSpinWheel && client) {
        const int r = RewardRules::VideoWait(MyType == Type::VideoOil ? client->nxt_vid_money_time.Get()
                                                                      : client->nxt_vid_gold_time.Get());
        // Strictly below 0, the same test as at the press: a wait of exactly 0 still keeps the
        // buttons disabled.
        ready = r < 0;
        text = RewardRules::WaitText(r, Tr(Dic::ready));
    }
    if (lblPrice) {
        lblPrice->text = text;
        lblPrice->color = ready ? glm::vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f) : glm::vec4(1.0f);
        lblPrice->fontSize = 23.0f;
    }
    if (btnBuy)
        btnBuy->SetIsEnabled(ready);
    if (btnMe)
        btnMe->SetIsEnabled(ready);
}

void GUIShopItemContainer::btnMain_Clicked() {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    switch (MyType) {
    case Type::Exchange: {
        if (ItemId < 0 || ItemId >= static_cast<int>(CommonDB::ExGold2MoneyItems.size()))
            return;
        // The flag lives outside the row, so rows given the same pointer share one exchange
        // between them. A null pointer sets no limit.
        if (ActionOpen && !*ActionOpen)
            return; // one exchange per showing
        const int price = CommonDB::ExGold2MoneyItems[static_cast<std::size_t>(ItemId)].GoldAmount.Get();
        if (client->gold.Get() < price) {
            GUIManager::ShowToast(Tr(Dic::not_enough_gold), 1.0f);
        } else {
            // Lowered before the packet goes out, so a second press in the same showing stops at
            // the test above. A press refused for lack of gold leaves it raised, and another offer
            // can still be tried.
            if (ActionOpen)
                *ActionOpen = false;
            PacketManager::ShopExGold(ItemId);
            Play("clipBuy");
            GUIManager::GoBacK();
        }
        break;
    }
    case Type::VideoSpinWheel:
        // Going back comes first so that it acts on the shop; in the other order it would act on
        // the wheel popup just opened.
        GUIManager::GoBacK();
        GUIManager::ShowPopupMessage(POPUP::VideoReward, "");
        break;
    case Type::VideoGold:
    case Type::VideoOil: {
        // The cool-down is checked now, not only on the one-second tick.
        const int next =
            MyType == Type::VideoOil ? client->nxt_vid_money_time.Get() : client->nxt_vid_gold_time.Get();
        if (RewardRules::VideoWait(next) < 0)
            VideoADManager::ShowRewardVideo(MyType == Type::VideoOil ? ADReason::Oil : ADReason::Gold);
        break;
    }
    }
    UpdateGUIInfo();
}
