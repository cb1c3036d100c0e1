/*
 * Chooses the mission of an online race, takes the entry cost and later settles the prize. Enter
 * stores the race in Pending, and OnlineRaceWatch polls that slot on each update until the result
 * is settled or the player is back in the base. There is one slot, held in memory, so a new entry
 * replaces an unsettled one.
 */
#include "game/screens/social/OnlineRace.h"

#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/db/OnlineMissionRows.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/mission/MissionManager.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/screens/missions/MissionLists.h"

#include <algorithm>

namespace OnlineRace {

namespace {

bool Available(int uid) {
    return !GameManager::Me || GameManager::Me->IsModelAvailable(CHECK4::Missions, uid);
}

} // namespace

int PickMission(const std::string& cls) {
    const std::vector<int> missions = MissionLists::ClassMissions(cls);
    int last = -1;
    for (const char* level : MissionLists::Levels)
        for (int uid : MissionLists::Slots(MissionLists::LevelMissions(missions, level))) {
            if (!MissionLists::Unlocked(uid) || !Available(uid))
                continue;
            // If the unlocked missions have 3, 3 and 1 stars, the third is returned here; with 3,
            // 3 and 3 the loops run out and the third is returned through last.
            if (MissionLists::Stars(uid) < 3)
                return uid;
            last = uid;
        }
    return last;
}

// Names keep the order of their first appearance: B, A, B and an empty name give B, A.
std::vector<std::string> OpponentNames(const std::string& cls) {
    std::vector<std::string> names;
    for (int uid : MissionLists::ClassMissions(cls))
        for (const std::string& name : CommonDB::Missions[static_cast<std::size_t>(uid)].BotNames)
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    return names;
}

std::optional<Entry>& Pending() {
    static std::optional<Entry> entry;
    return entry;
}

bool Enter(const OnlineMissionRow& row, int mission) {
    GameClient* client = GameManager::Client.get();
    // The refusals come before the first change, so on false an entry already in Pending stays as
    // it was.
    if (!client || mission < 0 || client->gold.Get() < row.Cost)
        return false;
    client->gold = client->gold.Get() - row.Cost;
    client->SaveToPrefs();
    PacketManager::ClientUpdate(std::vector<std::string>{"gold"});
    // Stored before the section change, so the watcher already has the entry when loading begins.
    Pending() = Entry{mission, row.PrizeGold, row.PrizeScore};
    ZorvanDebug::Log("Online race: class " + row.Title + ", mission " + std::to_string(mission));
    GUIManager::GoToSection(SECTION::LoadMission, "Campagin;" + std::to_string(mission));
    return true;
}

} // namespace OnlineRace

void OnlineRaceWatch::Update() {
    std::optional<OnlineRace::Entry>& pending = OnlineRace::Pending();
    if (!pending) {
        m_raced = false;
        return;
    }
    const Game_MODE mode = GameManager::GameMode;
    // Right after Enter the mode can still be MainBase and the mission manager can still hold an
    // earlier result. Until the race has been seen starting, neither may settle or forfeit the
    // entry.
    if (mode == Game_MODE::MissionStarting || mode == Game_MODE::MissionAction)
        m_raced = true;
    if (!m_raced)
        return;
    MissionManager* mission = MissionManager::Me;
    if (mission && mission->ResultSettled && mission->MissionUID == pending->Mission) {
        GameClient* client = GameManager::Client.get();
        if (client && mission->FinalPlayerPos.Get() == 1) {
            // Taken before the trophies are added, so that the two levels can be compared: going
            // from level 4 to 5 makes the gold prize of level 5 owed, unless the mission already
            // has level-up gold of its own.
            const int levelBefore = CommonDB::ScoreToLevel(client->trophy);
            client->gold = client->gold.Get() + pending->PrizeGold;
            client->trophy = client->trophy.Get() + pending->PrizeScore;
            // The trophies may cross a level the race's own score did not: owed like any other.
            if (CommonDB::ScoreToLevel(client->trophy) != levelBefore && mission->LevelUpGold.Get() == 0)
                LevelUpGoldOwed::Add(CommonDB::LevelGoldPrize(levelBefore + 1));
            client->SaveToPrefs();
            PacketManager::ClientUpdate(std::vector<std::string>{"gold", "trophy"});
            ZorvanDebug::Log("Online race won: " + std::to_string(pending->PrizeGold) + " gold, " +
                             std::to_string(pending->PrizeScore) + " trophies");
        }
        // Cleared whatever the finishing place, so the same race cannot pay again on the next
        // update, which then finds no entry and resets m_raced.
        pending.reset();
    } else if (mode == Game_MODE::MainBase) {
        ZorvanDebug::Log("Online race left before its end: the entry is lost");
        pending.reset();
    }
}
