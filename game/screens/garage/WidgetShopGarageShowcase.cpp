/*
 * Fills a fixed pool of list rows with bikes and slides the screen's panels with the show value.
 * Awake finds the parts, notes the panels' open offsets and builds the pool, so it has to run
 * before the rest. SetData picks shop or garage, puts the player's bike on the stand and has
 * RefreshItems fill the rows. RefreshItems asks for a scroll to that bike, which JumpToPos only
 * stores and Update starts when its time comes. A press on the buy button is handed on to the row
 * of the bike on show.
 */
#include "game/screens/garage/WidgetShopGarageShowcase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISpringPanel.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainBaseManager.h"
#include "game/menus/MenuFind.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/GarageRules.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/missions/ScreenMirror.h"

#include <algorithm>
#include <cmath>

using namespace ScreenBits;

void WidgetShopGarageShowcase::Awake() {
    engine::GameObject& root = gameObject();
    lblHeader = MenuFind::Get<engine::UILabel>(root, "lblHeader");
    SampleScrollItem = MenuFind::Child(root, "SampleScrollItem");
    sprScrollView = MenuFind::Child(root, "sprScrollView");
    ScrollBar = MenuFind::Get<engine::UIScrollBar>(root, "ScrollBar");
    iconLock = MenuFind::Get<engine::UIWidget>(root, "iconLock");
    engine::GameObject* info = MenuFind::Child(root, "Info");
    InfoPanel = info;
    // Searching below Info keeps a part of the same name elsewhere in the layout from being
    // picked; a layout without Info is searched from its root.
    engine::GameObject& panel = info ? *info : root;
    lblLevel = MenuFind::Get<engine::UILabel>(panel, "lblLevel");
    lblPrice = MenuFind::Get<engine::UILabel>(panel, "lblPrice");
    iconGold = MenuFind::Get<engine::UISprite>(panel, "iconGold");
    iconOil = MenuFind::Get<engine::UISprite>(panel, "iconOil");
    objUpgradeNeeded = MenuFind::Child(panel, "objUpgradeNeeded");
    objComingSoon = MenuFind::Child(panel, "objComingSoon");
    objShop = MenuFind::Child(panel, "objShop");
    objLock = MenuFind::Child(panel, "objLock");
    MenuFind::OnClick(panel, "btnBuy", [this] { btnBuy_Clicked(); });
    LeftContainer = MenuFind::Get<engine::UIWidget>(root, "Left Container");
    RightContainer = MenuFind::Get<engine::UIWidget>(root, "Right Container");
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    TopContainer = MenuFind::Get<engine::UIWidget>(root, "Top Container");
    BottomContainer = MenuFind::Get<engine::UIWidget>(root, "Bottom Container");
    // The offset of each panel's inner edge is its open position. It must be read here, because
    // Update overwrites the anchors from then on.
    if (LeftContainer)
        InitValueLeft = static_cast<int>(LeftContainer->rightAnchor.absolute);
    if (RightContainer)
        InitValueRight = static_cast<int>(RightContainer->leftAnchor.absolute);
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);
    if (BottomContainer)
        InitValueBottom = static_cast<int>(BottomContainer->topAnchor.absolute);
    if (info)
        ScreenMirror::MirrorForReading(*info);
    // Without a template the pool stays empty, and the other methods simply find no rows.
    if (!SampleScrollItem)
        return;
    ScreenMirror::MirrorForReading(*SampleScrollItem); // before the copies: each row reads right to left
    // The content place that puts a row at the top: its distance below the template.
    TopOffset = {0.0f, std::trunc(SampleScrollItem->transform().localPosition().y), 0.0f};
    // One row for each shop place, counting the places that hold no bike.
    const int count = static_cast<int>(GarageRules::ShopOrder().size());
    const auto rows =
        engine::UIRows::Make(*SampleScrollItem, count, {0.0f, -static_cast<float>(ItemDistant), 0.0f},
                             [this](engine::GameObject& row, int) {
                                 auto& item = row.AddComponent<GUIShowCaseScrollItem>();
                                 item.Bind(*this);
                                 ScrollItems.push_back(&item);
                             });
    // Rows start hidden; RefreshItems shows just the ones it fills.
    for (engine::GameObject* row : rows)
        row->SetActive(false);
}

// Only the exact word "Garage" in the first field opens the garage. Other data, or none, opens the
// shop.
void WidgetShopGarageShowcase::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const std::string kind = widgetData.empty() ? std::string() : widgetData[0];
    if (kind == "Garage") {
        Text(lblHeader, Tr(Dic::upgrade));
        MyKind = KIND::Garage;
        ZorvanAnalytics::AddTag("upgrade_clicked", 1);
    } else {
        Text(lblHeader, Tr(Dic::garage));
        MyKind = KIND::Shop;
        ZorvanAnalytics::AddTag("garage_clicked", 1);
    }
    // The goal and the current alpha are both cleared, so a lock left from the last showing does
    // not fade out over this one.
    DesLockAlpha = 0.0f;
    if (iconLock)
        iconLock->alpha = 0.0f;
    Active(InfoPanel, false);
    for (engine::GameObject* go : {objUpgradeNeeded, objComingSoon, objShop, objLock})
        Active(go, false);
    if (lblLevel)
        lblLevel->gameObject().SetActive(false);
    if (GameManager::Client)
        ShowBike(GameManager::Client->bike_id.Get());
    RefreshItems();
}

void WidgetShopGarageShowcase::RefreshItems() {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    for (GUIShowCaseScrollItem* row : ScrollItems)
        row->gameObject().SetActive(false);
    const int current = client->bike_id.Get();
    // Stays 0 when the current bike is not in the list.
    float y = 0.0f;
    // Fills row k with a bike and notes its height if it is the current one. An index past the
    // pool is dropped, as the pool never grows.
    auto place = [&](std::size_t k, int uid) {
        if (k >= ScrollItems.size())
            return;
        GUIShowCaseScrollItem* row = ScrollItems[k];
        row->gameObject().SetActive(true);
        row->Initialize(uid, MyKind);
        if (uid == current)
            y = row->transform().localPosition().y;
    };
    if (MyKind == KIND::Garage) {
        const std::vector<int> owned = GarageRules::GarageOrder(*client);
        for (std::size_t k = 0; k < owned.size(); ++k)
            place(k, owned[k]);
    } else {
        const std::vector<std::optional<int>> order = GarageRules::ShopOrder();
        // An empty place keeps its index, so its row stays hidden and leaves a gap: the order 4,
        // none, 7 fills rows 0 and 2. Garage rows are packed from 0 instead.
        for (std::size_t p = 0; p < order.size(); ++p)
            if (order[p])
                place(p, *order[p]);
    }
    JumpToPos(y);
}

// A second call before the jump has begun replaces the first one's time and target.
void WidgetShopGarageShowcase::JumpToPos(float lastSelectedY) {
    m_jumpAt = static_cast<float>(Now()) + 0.1f;
    m_jumpY = lastSelectedY;
}

// A uid outside the bike table changes nothing, so the bike shown before stays.
void WidgetShopGarageShowcase::ShowBike(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Bikes.size()))
        return;
    ShownBike = uid;
    if (MainBaseManager::Me)
        MainBaseManager::Me->ResetFromDB(uid);
}

void WidgetShopGarageShowcase::btnBuy_Clicked() {
    const int shown = MainBaseManager::Me && MainBaseManager::Me->MyBikeUID >= 0
                          ? MainBaseManager::Me->MyBikeUID
                          : ShownBike;
    // Hidden rows are skipped because they may still hold the uid of an earlier filling.
    for (GUIShowCaseScrollItem* row : ScrollItems)
        if (row->gameObject().activeSelf() && row->BikeUID == shown) {
            row->btnBuy_Clicked();
            return;
        }
}

void WidgetShopGarageShowcase::Update() {
    if (ScrollBar)
        ScrollBar->SetValue(std::clamp(ScrollBar->value(), 0.001f, 0.999f));
    MenuWidget::Update();
    const float p = ShowPercent;
    // Both edges move together, so the panel keeps its width. With an open offset of 400 and a
    // show value of 0.25, the edges are at -300 and 100; at 0 they are at -400 and 0, just outside
    // the screen's side.
    if (LeftContainer) {
        LeftContainer->leftAnchor.absolute = std::trunc((p - 1.0f) * static_cast<float>(InitValueLeft));
        LeftContainer->rightAnchor.absolute = std::trunc(p * static_cast<float>(InitValueLeft));
    }
    if (RightContainer) {
        RightContainer->leftAnchor.absolute = std::trunc(p * static_cast<float>(InitValueRight));
        RightContainer->rightAnchor.absolute = std::trunc((p - 1.0f) * static_cast<float>(InitValueRight));
    }
    if (TopContainer) {
        TopContainer->bottomAnchor.absolute = std::trunc(p * static_cast<float>(InitValueTop));
        TopContainer->topAnchor.absolute = std::trunc((p - 1.0f) * static_cast<float>(InitValueTop));
    }
    if (BottomContainer) {
        BottomContainer->topAnchor.absolute = std::trunc(p * static_cast<float>(InitValueBottom));
        BottomContainer->bottomAnchor.absolute = std::trunc((p - 1.0f) * static_cast<float>(InitValueBottom));
    }
    if (MainContainer)
        MainContainer->alpha = p;
    // Covers part of the remaining gap each frame: a tenth of it in 0.02 s. The clamp stops a
    // frame longer than 0.2 s from overshooting.
    if (iconLock)
        iconLock->alpha += (DesLockAlpha - iconLock->alpha) * std::clamp(RealDeltaTime() * 5.0f, 0.0f, 1.0f);
    if (m_jumpAt >= 0.0f && Now() >= m_jumpAt) {
        // Cleared first, so each request starts one scroll.
        m_jumpAt = -1.0f;
        // Rows further down have a lower y, so subtracting it lifts the content: a row at -300
        // moves it 300 above TopOffset.
        if (sprScrollView)
            engine::UISpringPanel::Begin(*sprScrollView, {TopOffset.x, TopOffset.y - m_jumpY, TopOffset.z});
    }
}
