// Economy requests: every purchase, bike change and reward is applied to the
// local profile at once, counted in the analytics tags and saved to the server
// with a partial update. The callers check balances; these operations do not.
#include "game/net/PacketManager.h"

#include "game/ads/ADReason.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/net/AccountInput.h"
#include "game/net/NetUI.h"
#include "game/profile/GameClient.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <cctype>

namespace {

// The player's record of a bike the database knows, or null (logged).
ClientBike* OwnedRecord(int bikeUID, const char* operation) {
    // With no profile loaded the null comes back without a log line; a UID outside the lists is
    // logged. Either way the caller stops before it changes anything, so a caller that holds a
    // record may dereference GameState::Client.
    GameClient* client = GameState::Client.get();
    if (!client)
        return nullptr;
    // The UID indexes two lists, the database's and the profile's, and their sizes need not agree,
    // so it is checked against both. HasBike is not looked at: a bike the player has not bought
    // also gives a record.
    if (bikeUID < 0 || bikeUID >= static_cast<int>(CommonDB::Bikes.size()) ||
        bikeUID >= static_cast<int>(client->bikes_data.size())) {
        ZorvanDebug::LogError(std::string(operation) + ": no bike with UID " + std::to_string(bikeUID));
        return nullptr;
    }
    return &client->bikes_data[static_cast<std::size_t>(bikeUID)];
}

std::string Lower(std::string text) {
    // std::tolower needs a value in the range of unsigned char or EOF. A plain char above 127 can
    // be negative, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The union of the fields that the cases of ShopAdReward change, so one list serves them all. A
// reward that writes another profile field needs its key added here, or that change is left out of
// the partial update.
const std::vector<std::string> AdRewardKeys{
    "gold", "money", "bikes_data", "nxt_vid_time", "nxt_vid_gold_time", "nxt_vid_money_time"};

} // namespace

void PacketManager::BikeBuy(int bikeUID) {
    ClientBike* bike = OwnedRecord(bikeUID, "BikeBuy");
    if (!bike)
        return;
    GameClient& client = *GameState::Client;
    const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(bikeUID)];
    const int price = row.BuyPrice;
    // The database row decides the currency, and the price is taken from that balance alone. The
    // update below names both balances so that it fits either case.
    if (row.BuyWithGold)
        client.gold = client.gold.Get() - price;
    else
        client.money = client.money.Get() - price;
    // A bought bike is marked 1, whereas BikeUnlock writes 2. The bike also becomes the selected
    // one, which is why bike_id is in the update.
    bike->HasBike = 1;
    client.bike_id = bikeUID;
    ZorvanAnalytics::AddTag(row.BuyWithGold ? "bikebuy_gold" : "bikebuy_oil", price);
    ClientUpdate(std::vector<std::string>{"gold", "money", "bike_id", "bikes_data"});
}

void PacketManager::BikeFill(int bikeUID, int fillPrice, KIND kind) {
    ClientBike* bike = OwnedRecord(bikeUID, "BikeFill");
    if (!bike)
        return;
    GameClient& client = *GameState::Client;
    // Any kind other than Tyre refills the engine. 1.0 is the full state, which MissionFinished
    // wears down towards 0.
    if (kind == KIND::Tyre)
        bike->PrcTyre = 1.0f;
    else
        bike->PrcEngine = 1.0f;
    client.money = client.money.Get() - fillPrice;
    ZorvanAnalytics::AddTag("bikefill", fillPrice);
    ClientUpdate(std::vector<std::string>{"money", "bikes_data"});
}

void PacketManager::BikeSelect(int bikeUID) {
    if (!OwnedRecord(bikeUID, "BikeSelect"))
        return;
    GameState::Client->bike_id = bikeUID;
    ClientUpdate(std::vector<std::string>{"bike_id"});
}

void PacketManager::BikeUnlock(int bikeUID) {
    ClientBike* bike = OwnedRecord(bikeUID, "BikeUnlock");
    if (!bike)
        return;
    GameClient& client = *GameState::Client;
    const int level = CommonDB::ScoreToLevel(client.trophy);
    // The cost grows with the levels the player still lacks. With 10 gold per level, a bike for
    // level 8 and a player at level 5, it is 10 * (8 - 5) = 30 gold. The level comes from the
    // trophy count at this moment.
    const int cost = CommonDB::UnlockGoldPerLevel.Get() *
                     (CommonDB::Bikes[static_cast<std::size_t>(bikeUID)].UnlockLevel - level);
    client.gold = client.gold.Get() - cost;
    bike->HasBike = 2;
    ZorvanAnalytics::AddTag("bike_unlock", cost);
    ClientUpdate(std::vector<std::string>{"gold", "bikes_data"});
}

void PacketManager::BikeUpgrade(int bikeUID, int upgradeKind, int upgradePrice) {
    ClientBike* bike = OwnedRecord(bikeUID, "BikeUpgrade");
    if (!bike)
        return;
    SafeInt* stat = nullptr;
    // The counter is picked before anything is charged, so an unknown kind returns with both the
    // level and the balance untouched.
    switch (upgradeKind) {
    case 0:
        stat = &bike->LvSpeed;
        break;
    case 1:
        stat = &bike->LvTorque;
        break;
    case 2:
        stat = &bike->LvControl;
        break;
    case 3:
        stat = &bike->LvBrake;
        break;
    default:
        ZorvanDebug::LogError("BikeUpgrade: no upgrade kind " + std::to_string(upgradeKind));
        return;
    }
    GameClient& client = *GameState::Client;
    *stat = stat->Get() + 1;
    // Upgrades are paid in the currency the bike itself is bought with. The caller passes a bare
    // number, so it has to check the matching balance.
    const bool withGold = CommonDB::Bikes[static_cast<std::size_t>(bikeUID)].BuyWithGold;
    if (withGold)
        client.gold = client.gold.Get() - upgradePrice;
    else
        client.money = client.money.Get() - upgradePrice;
    ZorvanAnalytics::AddTag(withGold ? "bikeupgrade_gold" : "bikeupgrade_oil", upgradePrice);
    ClientUpdate(std::vector<std::string>{"gold", "money", "bikes_data"});
}

void PacketManager::ShopExGold(int exItemId) {
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    if (exItemId < 0 || exItemId >= static_cast<int>(CommonDB::ExGold2MoneyItems.size())) {
        ZorvanDebug::LogError("ShopExGold: no exchange row " + std::to_string(exItemId));
        return;
    }
    // One row holds both sides of the exchange: a row with 500 money and 10 gold adds 500 to money
    // and takes 10 from gold.
    const CommonDB::BuyMoneyData& row = CommonDB::ExGold2MoneyItems[static_cast<std::size_t>(exItemId)];
    client->money = client->money.Get() + row.MoneyAmount.Get();
    client->gold = client->gold.Get() - row.GoldAmount.Get();
    ZorvanAnalytics::AddTag("shop_ex_money", row.MoneyAmount);
    ClientUpdate(std::vector<std::string>{"money", "gold"});
}

// The meaning of prizeID depends on the reason: the index of a wheel section for SpinWheel, the
// amount of money to add for X2Reward, and nothing for Gold and Oil.
void PacketManager::ShopAdReward(ADReason reason, int prizeID) {
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    // Applied to wheel prizes alone; the Gold and Oil amounts come from their own database
    // functions without it.
    const float multiplier = CommonDB::LevelADPrizeMltplyr(CommonDB::ScoreToLevel(client->trophy));
    const int now = GameState::CurrentTimeRough();
    switch (reason) {
    case ADReason::Gold: {
        const int amount = CommonDB::VidGoldAmount();
        // The stamp is the present time plus the wait: with now at 1000 and a wait of 600 the
        // field becomes 1600. Oil and the wheel keep stamps of their own, so the three waits run
        // independently.
        client->nxt_vid_gold_time = now + CommonDB::VidGoldTime.Get();
        client->gold = client->gold.Get() + amount;
        if (NetUI::PlayGathered)
            NetUI::PlayGathered();
        ZorvanAnalytics::AddTag("vid_gold", amount);
        break;
    }
    case ADReason::Oil: {
        const int amount = CommonDB::VidOilAmount();
        client->nxt_vid_money_time = now + CommonDB::VidOilTime.Get();
        client->money = client->money.Get() + amount;
        if (NetUI::PlayGathered)
            NetUI::PlayGathered();
        ZorvanAnalytics::AddTag("vid_money", amount);
        break;
    }
    case ADReason::SpinWheel: {
        // Set before the section is checked, so an index outside the wheel still starts the wait.
        client->nxt_vid_time = now + CommonDB::AdRewardTime.Get();
        if (prizeID < 0 || prizeID >= static_cast<int>(CommonDB::WOFSections.size())) {
            ZorvanDebug::LogError("ShopAdReward: no wheel section " + std::to_string(prizeID));
        } else {
            const CommonDB::WOFSection& section = CommonDB::WOFSections[static_cast<std::size_t>(prizeID)];
            // Kind 3 refills engine and tyres of every bike in the profile and has no amount. Kind
            // 2 pays money and kind 1 gold; another kind pays nothing.
            if (section.Kind == 3) {
                for (ClientBike& bike : client->bikes_data) {
                    bike.PrcEngine = 1.0f;
                    bike.PrcTyre = 1.0f;
                }
            } else {
                const int amount = CommonDB::WOFSectionPrize(section, multiplier);
                if (section.Kind == 2)
                    client->money = client->money.Get() + amount;
                else if (section.Kind == 1)
                    client->gold = client->gold.Get() + amount;
            }
        }
        ZorvanAnalytics::AddTag("wheel_spinned", 1);
        break;
    }
    case ADReason::X2Reward:
        client->money = client->money.Get() + prizeID;
        if (NetUI::DoubledRewardMarker)
            NetUI::DoubledRewardMarker();
        ZorvanAnalytics::AddTag("vid_2xreward", CommonDB::VidOilAmount());
        break;
    default:
        break;
    }
    // Each case ends here, and so does a reason without a case of its own, which then sends the
    // fields unchanged.
    ClientUpdate(AdRewardKeys);
}

void PacketManager::ShopGiftRedeem(const std::string& giftcode) {
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    // The typed code is cleaned first and lower-cased afterwards, and both comparisons below
    // lower-case the other side too, so "AbC" matches a stored "abc".
    const std::string code = Lower(AccountInput::CleanCode(giftcode));
    // "none" is the database's word for no campaign running: it is never a code.
    if (!AccountInput::IsRedeemableGiftCode(code)) {
        NetUI::Toast(Dic::gift_incorrect);
        return;
    }
    // Tested before the running campaign's code: a player who has redeemed it still matches that
    // code, and would be paid again if this test came later. Just the last redeemed code is
    // remembered.
    if (code == Lower(client->gift_code)) {
        NetUI::Toast(Dic::gift_used);
        return;
    }
    if (code != Lower(CommonDB::GiftCode)) {
        NetUI::Toast(Dic::gift_incorrect);
        return;
    }
    const int gold = CommonDB::GiftGold.Get();
    NetUI::Toast(Dic::gift_success, std::to_string(gold));
    client->gold = client->gold.Get() + gold;
    client->gift_code = code;
    ZorvanAnalytics::AddTag("shop_gift_gold", gold);
    ClientUpdate(std::vector<std::string>{"gold", "gift_code"});
    NetUI::Back();
}

// Unlike the other rewards, nothing is credited until the server has answered. The tests before
// the request need no server: the id -1, an invite already redeemed and the player's own number
// each end in a message.
void PacketManager::ShopInvRedeem(int inviteID) {
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    if (inviteID == -1) {
        NetUI::Toast(Dic::inv_incorrect_id);
        return;
    }
    if (client->inv_redeem) {
        NetUI::Toast(Dic::inv_used_before);
        return;
    }
    if (inviteID == GameClient::MainNo()) {
        NetUI::Toast(Dic::inv_my_code);
        return;
    }
    // Read once and captured by the callback, so the amount credited later is the one named in the
    // request, even if the database is loaded anew in between.
    const int gold = CommonDB::InviteRedeemGold.Get();
    // The redeemer's id lets the server credit each redeemer once, ever.
    AddPacket(Packet(
        "PUT", PacketType::Online, "client_inv/" + std::to_string(inviteID) + "/" + std::to_string(gold),
        "id=" + GameClient::MainId(), nlohmann::ordered_json::object(),
        [gold](const std::optional<std::string>& answer) {
            if (!answer)
                return; // nothing credited; the player may try again
            if (*answer == "none") {
                NetUI::Toast(Dic::inv_incorrect_id);
                return;
            }
            // Looked up again instead of captured, because the profile may have been replaced or
            // dropped while the request was under way.
            GameClient* player = GameState::Client.get();
            if (!player)
                return;
            if (*answer == "used") {
                // This account redeemed an invite before (another device, a restore):
                // remember it, and credit nothing a second time.
                NetUI::Toast(Dic::inv_used_before);
                player->inv_redeem = true;
                ClientUpdate(std::vector<std::string>{"inv_redeem"});
                return;
            }
            // Any answer other than "none" and "used" counts as success. The flag and the gold go
            // out in the same update, so the invite is not saved as used without its reward.
            NetUI::Toast(Dic::inv_success, std::to_string(gold));
            player->inv_redeem = true;
            player->gold = player->gold.Get() + gold;
            ClientUpdate(std::vector<std::string>{"gold", "inv_redeem"});
            ZorvanAnalytics::AddTag("shop_inv_gold", gold);
        },
        false));
}
