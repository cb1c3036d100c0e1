// What the gold shop, the refill popup and the free-gold popup decide from the database and
// the profile, as plain functions, asked again at every press.
#pragma once

#include <optional>
#include <string>

class GameClient;

namespace RewardRules {

// ceil((1 - condition) x price x factor) in single precision, x 20 for a bike bought with gold;
// a condition outside 0..1 is clamped, so a refill never pays the player.
int FillPrice(float condition, int buyPrice, float factor, bool boughtWithGold);
// The current bike's refill price for the oil (kind 0) or the tyres (kind 1); nullopt when the
// current bike is not a bike of this database.
std::optional<int> CurrentFillPrice(const GameClient& client, int kind);
// The current bike's condition of that kind is below full.
bool FillDue(const GameClient& client, int kind);
// The promotion of an offer in percent (1 - money / init) x 100, or nullopt when there is none
// to show (no difference, or an initial amount of 0).
std::optional<int> SalePercent(int moneyAmount, int initMoneyAmount);
// Seconds until a video whose next time is `nextTime` is available again; below 0: available.
int VideoWait(int nextTime);
// A wait shown to the player: in words in Persian, the compact form ("03:59") otherwise, where
// the words would read as Persian; `zero` when it is over.
std::string WaitText(int seconds, const std::string& zero);

// The three sibling games: their profile keys and store packages.
struct Sibling {
    const char* key;
    const char* package;
    int reward;
};
const Sibling& SiblingOf(int index); // 0 Brannock, 1 Velmora (Skyvale), 2 Tarrow
// The index of the sibling whose package is `package`, or -1.
int SiblingByPackage(const std::string& package);

} // namespace RewardRules
