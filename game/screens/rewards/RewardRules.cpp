/*
 * Works out refill prices, promotion percentages and video waits from the values passed in, the
 * bike table and the game clock. Nothing is cached apart from the constant sibling table, so
 * callers get current answers each time they ask.
 */
#include "game/screens/rewards/RewardRules.h"

#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/GUIManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/missions/ScreenMirror.h"

#include <algorithm>
#include <cmath>

namespace RewardRules {

int FillPrice(float condition, int buyPrice, float factor, bool boughtWithGold) {
    const float missing = 1.0f - std::clamp(condition, 0.0f, 1.0f);
    // Rounded up before the gold factor: condition 0.75, price 1001 and factor 0.5 give 125.125,
    // so 126, or 2520 for a gold bike.
    const int price = static_cast<int>(std::ceil(missing * static_cast<float>(buyPrice) * factor));
    return std::max(0, boughtWithGold ? price * 20 : price);
}

std::optional<int> CurrentFillPrice(const GameClient& client, int kind) {
    const int uid = client.bike_id.Get();
    // The same uid indexes the database and the profile, whose lengths may differ, so both are
    // checked.
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Bikes.size()) ||
        uid >= static_cast<int>(client.bikes_data.size()))
        return std::nullopt;
    const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(uid)];
    const ClientBike& bike = client.bikes_data[static_cast<std::size_t>(uid)];
    const float c = kind == 0 ? bike.PrcEngine.Get() : bike.PrcTyre.Get();
    return FillPrice(c, row.BuyPrice, CommonDB::FillPercentPrice, row.BuyWithGold);
}

bool FillDue(const GameClient& client, int kind) {
    const int uid = client.bike_id.Get();
    if (uid < 0 || uid >= static_cast<int>(client.bikes_data.size()))
        return false;
    const ClientBike& bike = client.bikes_data[static_cast<std::size_t>(uid)];
    return (kind == 0 ? bike.PrcEngine.Get() : bike.PrcTyre.Get()) < 1.0f;
}

std::optional<int> SalePercent(int moneyAmount, int initMoneyAmount) {
    // An initial amount of 0 would divide by zero below. Otherwise 750 against 1000 gives 25, and
    // 1250 against 1000 gives -25.
    if (initMoneyAmount == 0 || moneyAmount == initMoneyAmount)
        return std::nullopt;
    const double p = (1.0 - static_cast<double>(moneyAmount) / static_cast<double>(initMoneyAmount)) * 100.0;
    return static_cast<int>(std::llround(p));
}

// With nextTime 1000 the result is 60 at time 940, 0 at 1000, which still counts as waiting, and
// -1 at 1001.
int VideoWait(int nextTime) {
    return nextTime - GameManager::CurrentTimeRough();
}

const Sibling& SiblingOf(int index) {
    static const Sibling siblings[] = {{"install_brn", "com.ZorvanGames.Brannock", 100},
                                       {"install_skv", "com.ZorvanGames.Skyvale", 100},
                                       {"install_trw", "com.ZorvanGames.Tarrow", 50}};
    // An index out of range is clamped, not reported: -1 gives the first entry and 7 the last. The
    // table is static, so the reference stays valid.
    return siblings[std::clamp(index, 0, 2)];
}

int SiblingByPackage(const std::string& package) {
    for (int i = 0; i < 3; ++i)
        if (package == SiblingOf(i).package)
            return i;
    return -1;
}

std::string WaitText(int seconds, const std::string& zero) {
    return ScreenMirror::RightToLeft() ? GUIManager::TimeToString(seconds, zero)
                                       : GUIManager::TimeToStringEn(seconds, zero);
}

} // namespace RewardRules
