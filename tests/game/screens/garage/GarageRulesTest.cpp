// What the shop, the upgrade tab, the gold shop and the free-gold rows decide at a press, on
// the shipped database and a fresh profile: the faults of stored numbers, duplicate places,
// stale prices, a zero badge base and the host's answers.
#include "game/screens/garage/GarageRules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/ads/ADReason.h"
#include "game/ads/VideoADManager.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/GUIDiscreetPrg.h"
#include "game/screens/rewards/GUIShopItemContainer.h"
#include "game/screens/rewards/RewardRules.h"
#include "game/screens/rewards/WidgetFreeGold.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using GarageRules::Refusal;
using GarageRules::UpgradeKind;

class GarageRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::LoadShippedDatabaseOnce();
        savedBikes = CommonDB::Bikes;
        savedUnlock = CommonDB::UnlockGoldPerLevel.Get();
        savedClient = GameManager::Client;
        GameManager::Client = std::make_shared<GameClient>(false);
        client = GameManager::Client.get();
        client->gold = 20;
        client->money = 1500;
    }
    void TearDown() override {
        CommonDB::Bikes = savedBikes;
        CommonDB::UnlockGoldPerLevel = savedUnlock;
        GameManager::Client = savedClient;
    }
    std::vector<CommonDB::BikeData> savedBikes;
    int savedUnlock = 0;
    std::shared_ptr<GameClient> savedClient;
    GameClient* client = nullptr;
};

TEST_F(GarageRulesTest, StoredUpgradeLevelsOutsideTheTablesAreClampedAndFiveIsTheTop) {
    ClientBike& sparrow = client->bikes_data[0];
    sparrow.LvSpeed = 9; // a server's deferred change
    sparrow.LvTorque = -3;
    EXPECT_EQ(GarageRules::Level(*client, 0, UpgradeKind::Speed), 5);
    EXPECT_EQ(GarageRules::Level(*client, 0, UpgradeKind::Torque), 0);
    EXPECT_EQ(GarageRules::UpgradePrice(*client, 0, UpgradeKind::Speed), 0);
    EXPECT_EQ(GarageRules::CanUpgrade(*client, 0, UpgradeKind::Speed), Refusal::MaxLevel);
    EXPECT_EQ(GarageRules::UpgradePrice(*client, 0, UpgradeKind::Torque), 180); // level 1's price
    EXPECT_EQ(sparrow.LvSpeed.Get(), 9) << "the record keeps what it holds";
    sparrow.LvSpeed = 5;
    EXPECT_EQ(GarageRules::CanUpgrade(*client, 0, UpgradeKind::Speed), Refusal::MaxLevel);
    // A bike not owned is never upgraded; too little oil is refused before any request.
    EXPECT_EQ(GarageRules::CanUpgrade(*client, 7, UpgradeKind::Speed), Refusal::Locked);
    client->money = 100;
    EXPECT_EQ(GarageRules::CanUpgrade(*client, 0, UpgradeKind::Brake), Refusal::Oil);
}

TEST_F(GarageRulesTest, BuyingIsRefusedForOwnedUnavailableAndLockedBikes) {
    EXPECT_EQ(GarageRules::CanBuy(*client, 0), Refusal::Owned) << "a second press never buys again";
    EXPECT_EQ(GarageRules::CanBuy(*client, 7), Refusal::Locked); // level 2, player level 1
    client->trophy = 50;                                         // level 2
    EXPECT_EQ(GarageRules::CanBuy(*client, 7), Refusal::Oil);    // 5,500 oil
    client->money = 5500;
    EXPECT_EQ(GarageRules::CanBuy(*client, 7), Refusal::None);
    CommonDB::Bikes[7].ReleaseVer = -1; // coming soon
    EXPECT_EQ(GarageRules::CanBuy(*client, 7), Refusal::Unavailable);
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::Unavailable);
    EXPECT_EQ(GarageRules::CanBuy(*client, 99), Refusal::Unknown);
    client->trophy = 200000;
    EXPECT_EQ(GarageRules::CanBuy(*client, 10), Refusal::Gold); // 900 gold
}

TEST_F(GarageRulesTest, AnUnlockThatWouldCreditGoldOrIsNoLongerDueIsRefused) {
    // Kestrel 300 opens at level 2: one level early, 20 gold.
    EXPECT_EQ(GarageRules::UnlockCost(*client, 7), 20);
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::None);
    client->gold = 19;
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::Gold);
    client->gold = 1000;
    // The level rose while the popup was open: nothing is missing any more.
    client->trophy = 150; // level 3
    EXPECT_LE(GarageRules::UnlockCost(*client, 7), 0);
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::NotLocked);
    // A database with no price per level: a zero cost is refused too.
    client->trophy = 0;
    CommonDB::UnlockGoldPerLevel = 0;
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::NoCost);
    CommonDB::UnlockGoldPerLevel = -5;
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::NoCost);
    // Unlocked (HasBike 2): bought without a level test, never unlocked again.
    CommonDB::UnlockGoldPerLevel = 20;
    client->bikes_data[7].HasBike = 2;
    EXPECT_EQ(GarageRules::CanUnlock(*client, 7), Refusal::NotLocked);
    client->money = 6000;
    EXPECT_EQ(GarageRules::CanBuy(*client, 7), Refusal::None);
}

TEST_F(GarageRulesTest, BikesWithoutAPlaceAreAppendedSoNothingOwnedIsUnreachable) {
    // Two bikes on place 1 (the later wins it), one far outside the list, one hidden.
    CommonDB::Bikes[2].No = 1;  // beside the Kestrel (uid 7, No 1)
    CommonDB::Bikes[3].No = 77; // out of range
    CommonDB::Bikes[8].Show = false;
    client->bikes_data[2].HasBike = 1;
    client->bikes_data[3].HasBike = 1;
    client->bikes_data[7].HasBike = 1;
    const auto shop = GarageRules::ShopOrder();
    EXPECT_EQ(shop[1], 7) << "the later bike in table order takes the place";
    EXPECT_FALSE(shop[2].has_value()) << "a place nobody holds stays a gap";
    const auto has = [&](int uid) { return std::find(shop.begin(), shop.end(), uid) != shop.end(); };
    EXPECT_TRUE(has(2));
    EXPECT_TRUE(has(3));
    EXPECT_FALSE(has(8));
    const std::vector<int> garage = GarageRules::GarageOrder(*client);
    EXPECT_EQ(garage.size(), 4u);
    for (int uid : {0, 2, 3, 7})
        EXPECT_NE(std::find(garage.begin(), garage.end(), uid), garage.end()) << uid;
}

TEST(RewardRules, RefillPriceAndSaleBadge) {
    EXPECT_EQ(RewardRules::FillPrice(0.4f, 5000, 0.1f, false), 300);
    EXPECT_EQ(RewardRules::FillPrice(0.4f, 5000, 0.1f, true), 6000);
    EXPECT_EQ(RewardRules::FillPrice(1.0f, 5000, 0.1f, false), 0);
    EXPECT_EQ(RewardRules::FillPrice(1.7f, 5000, 0.1f, false), 0) << "a refill never pays the player";
    EXPECT_EQ(RewardRules::FillPrice(-2.0f, 5000, 0.1f, false), 500);
    EXPECT_EQ(RewardRules::SalePercent(1200, 1000), -20);
    EXPECT_EQ(RewardRules::SalePercent(19800, 16500), -20);
    EXPECT_FALSE(RewardRules::SalePercent(2000, 2000).has_value());
    EXPECT_FALSE(RewardRules::SalePercent(2000, 0).has_value()) << "no badge over a zero base";
}

TEST(GUIDiscreetPrgTest, PaintsSegmentsAndGuardsAnEmptyRow) {
    engine::World world;
    engine::GameObject& empty = world.CreateObject("Empty");
    auto& none = empty.AddComponent<GUIDiscreetPrg>();
    none.SetValue(3); // no sprites: nothing to clamp into
    EXPECT_EQ(none.Value(), 0);
    engine::GameObject& bar = world.CreateObject("Bar");
    bar.AddComponent<engine::UISprite>(); // the frame
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& seg = world.CreateObject("Seg", &bar);
        seg.AddComponent<engine::UISprite>();
        seg.SetActive(i != 4); // inactive ones count too
    }
    auto& prg = bar.AddComponent<GUIDiscreetPrg>();
    const glm::vec4 frame = prg.Progress.empty() ? glm::vec4(1.0f) : prg.Progress[0]->color;
    prg.SetValue(3);
    ASSERT_EQ(prg.Progress.size(), 6u);
    EXPECT_EQ(prg.Progress[0]->color, frame);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(prg.Progress[static_cast<std::size_t>(i)]->color, i <= 3 ? prg.ColFore : prg.ColBack) << i;
    prg.SetValue(9);
    EXPECT_EQ(prg.Value(), 5);
    prg.SetValue(-1);
    EXPECT_EQ(prg.Value(), 0);
}

class RewardRowsTest : public GarageRulesTest {};

TEST_F(RewardRowsTest, AVideoRowChecksItsCoolDownAtThePress) {
    VideoADManager::CurReason = ADReason::None; // the reason of the latest video asked for
    engine::World world;
    auto& row = world.CreateObject("Row").AddComponent<GUIShopItemContainer>();
    row.Bind();
    row.Initialize(0, GUIShopItemContainer::Type::VideoGold);
    client->nxt_vid_gold_time = GameManager::CurrentTimeRough() - 10; // ready when shown
    row.UpdateGUIInfo();
    client->nxt_vid_gold_time = GameManager::CurrentTimeRough() + 3600; // a reward taken since
    row.btnMain_Clicked();
    EXPECT_EQ(VideoADManager::CurReason, ADReason::None) << "the tick has not come, but the video is not due";
    client->nxt_vid_gold_time = GameManager::CurrentTimeRough() - 1;
    row.btnMain_Clicked();
    EXPECT_EQ(VideoADManager::CurReason, ADReason::Gold);
    VideoADManager::CurReason = ADReason::None;
}

TEST_F(RewardRowsTest, InstalledAppReportsAreTheirPackagesOwnAndNeverLowerAState) {
    engine::World world;
    auto& brn = world.CreateObject("Brn").AddComponent<GUIFreeGoldContainer>();
    brn.MyType = GUIFreeGoldContainer::Type::Brannock;
    auto& trw = world.CreateObject("Trw").AddComponent<GUIFreeGoldContainer>();
    trw.MyType = GUIFreeGoldContainer::Type::Tarrow;
    for (const char* bad : {"", "com.ZorvanGames.Brannock", "com.ZorvanGames.Brannock#x", "garbage#x#true"}) {
        brn.JavaMessage(bad);
        trw.JavaMessage(bad);
    }
    EXPECT_EQ(client->install_brn.Get(), 0);
    EXPECT_EQ(client->install_trw.Get(), 0);
    // One answer per package: the Tarrow row ignores the Brannock answer.
    trw.JavaMessage("com.ZorvanGames.Brannock#check#true");
    brn.JavaMessage("com.ZorvanGames.Brannock#check#true");
    EXPECT_EQ(client->install_brn.Get(), 1);
    EXPECT_EQ(client->install_trw.Get(), 0);
    // Collected once; a later report or press never lowers it nor pays again.
    const int gold = client->gold.Get();
    brn.btnClicked();
    EXPECT_EQ(client->install_brn.Get(), 2);
    EXPECT_EQ(client->gold.Get(), gold + brn.BrnReward);
    brn.JavaMessage("com.ZorvanGames.Brannock#check#true");
    brn.btnClicked();
    EXPECT_EQ(client->install_brn.Get(), 2);
    EXPECT_EQ(client->gold.Get(), gold + brn.BrnReward);
}

} // namespace
