/*
 * Shows one refill offer, for engine oil or for tyres, and carries out the purchase.
 * WidgetFillOilTyre turns its argument into a kind and passes it to a GUIFillItemContainer placed
 * on the layout's sample item itself, not on a copy. The container shows a price in Initialize but
 * works it out again when the button is pressed, so the displayed FillPrice is never the amount
 * charged.
 */
#include "game/screens/rewards/WidgetFillOilTyre.h"

#include "engine/scene/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/home/WidgetHome.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/rewards/RewardRules.h"

using namespace ScreenBits;

void WidgetFillOilTyre::Awake() {
    FadingWidget::Awake();
    if (engine::GameObject* item = MenuFind::Child(gameObject(), "SampleFillItem")) {
        ScreenMirror::MirrorForReading(*item);
        SampleFillItem = &item->AddComponent<GUIFillItemContainer>();
    }
}

void WidgetFillOilTyre::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    // Any argument other than "Tyre", including none, selects engine oil.
    MyKind = !widgetData.empty() && widgetData[0] == "Tyre" ? Kind::Tyre : Kind::EngineOil;
    if (SampleFillItem)
        SampleFillItem->Initialize(0, MyKind);
}

void GUIFillItemContainer::Awake() {
    engine::GameObject& root = gameObject();
    lblTitle = MenuFind::Get<engine::UILabel>(root, "lblTitle");
    lblDescription = MenuFind::Get<engine::UILabel>(root, "lblDescription");
    lblPrice = MenuFind::Get<engine::UILabel>(root, "lblPrice");
    btnBuy = MenuFind::Get<engine::UIButton>(root, "btnBuy");
    iconMain = MenuFind::Get<engine::UISprite>(root, "iconMain");
    MenuFind::OnClick(root, "btnBuy", [this] { btnMain_Clicked(); });
}

void GUIFillItemContainer::Initialize(int itemId, WidgetFillOilTyre::Kind myKind) {
    ItemId = itemId;
    MyKind = myKind;
    // Each showing passes through here, which is what allows one more refill after an earlier
    // press closed the flag.
    ActionOpen = true;
    const bool oil = myKind == WidgetFillOilTyre::Kind::EngineOil;
    const GameClient* client = GameManager::Client.get();
    // Without a client, or without a current price, the label shows 0. The 0 and 1 passed here are
    // the same kind numbers that btnMain_Clicked uses.
    FillPrice = client ? RewardRules::CurrentFillPrice(*client, oil ? 0 : 1).value_or(0) : 0;
    Text(lblTitle, Tr(oil ? Dic::fill_oil_header : Dic::fill_tyre_header));
    Text(lblDescription, Tr(oil ? Dic::fill_oil_content : Dic::fill_tyre_content));
    if (iconMain)
        iconMain->spriteName = oil ? "icon Engine Oil" : "icon Tyre";
    Text(lblPrice, MenuText::N0(FillPrice));
    if (lblPrice)
        lblPrice->color = PriceColour(client && client->money.Get() >= FillPrice);
}

void GUIFillItemContainer::btnMain_Clicked() {
    if (!ActionOpen)
        return; // one refill per showing
    ActionOpen = false;
    const GameClient* client = GameManager::Client.get();
    const int kind = MyKind == WidgetFillOilTyre::Kind::EngineOil ? 0 : 1;
    // Decided from the numbers now: the price again, the balance, and whether it is still due.
    const std::optional<int> price = client ? RewardRules::CurrentFillPrice(*client, kind) : std::nullopt;
    // The popup closes before the outcome is known, so a shortage message opens after it has gone
    // and is not the thing being closed.
    GUIManager::GoBacK();
    // A price exists only if there is a client, so testing the price first also covers the
    // dereferences below. If the refill is no longer due, the popup just closes and nothing is
    // charged.
    if (price && RewardRules::FillDue(*client, kind)) {
        if (client->money.Get() < *price) {
            GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughOil);
        } else {
            PacketManager::BikeFill(client->bike_id.Get(), *price,
                                    kind == 0 ? PacketManager::KIND::Engine : PacketManager::KIND::Tyre);
            Play(kind == 0 ? clipFillOil : clipFillTyre);
        }
    }
    // Runs after each accepted press, whether or not a refill was bought, provided the home
    // section exists.
    if (WidgetHome* home = GUIManager::Section<WidgetHome>())
        home->UpdateGUIInfo();
}
