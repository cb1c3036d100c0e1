/*
 * Reads the mission table in CommonDB and the profile's mission records, both indexed by UID, and
 * derives lists, locks, totals and display texts from them. ClassMissions, LevelMissions and Slots
 * narrow the table step by step to the cards of one level. Stars feeds Unlocked, Summarise and
 * OilStillToWin, so its clamping holds for all three.
 */
#include "game/screens/missions/MissionLists.h"

#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuText.h"
#include "game/profile/GameClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MissionLists {

namespace {

int MissionCount() {
    return static_cast<int>(CommonDB::Missions.size());
}

// Null without a profile or when the profile holds fewer records than the UID needs; callers then
// use their own default.
const ClientMission* Record(int uid) {
    const GameClient* client = GameManager::Client.get();
    if (!client || uid < 0 || uid >= static_cast<int>(client->missions_data.size()))
        return nullptr;
    return &client->missions_data[static_cast<std::size_t>(uid)];
}

} // namespace

std::vector<int> ClassMissions(const std::string& cls) {
    std::vector<int> out;
    for (int uid = 0; uid < MissionCount(); ++uid)
        if (CommonDB::Missions[static_cast<std::size_t>(uid)].Class == cls)
            out.push_back(uid);
    return out;
}

std::vector<int> LevelMissions(const std::vector<int>& missions, const std::string& level) {
    std::vector<int> out;
    for (int uid : missions)
        if (uid >= 0 && uid < MissionCount() &&
            CommonDB::Missions[static_cast<std::size_t>(uid)].Level == level)
            out.push_back(uid);
    return out;
}

std::vector<int> Slots(const std::vector<int>& missions) {
    std::vector<int> out;
    for (int uid : missions)
        if (uid >= 0 && uid < MissionCount())
            out.push_back(uid);
    // Ordering by No and then UID puts repeated UIDs side by side, which std::unique needs to
    // remove them.
    std::stable_sort(out.begin(), out.end(), [](int a, int b) {
        const int na = CommonDB::Missions[static_cast<std::size_t>(a)].No;
        const int nb = CommonDB::Missions[static_cast<std::size_t>(b)].No;
        return na != nb ? na < nb : a < b;
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (static_cast<int>(out.size()) > MaxCards) {
        ZorvanDebug::LogWarning("Mission list of " + std::to_string(out.size()) +
                                " missions: only the first " + std::to_string(MaxCards) + " are shown");
        out.resize(MaxCards);
    }
    return out;
}

int Stars(int uid) {
    const ClientMission* record = Record(uid);
    return record ? std::clamp(record->Stars.Get(), 0, 3) : 0;
}

float BestTime(int uid) {
    const ClientMission* record = Record(uid);
    // 9000 lies above the 1000 limit, so a mission without a record reads as having no best time.
    return record ? record->BestTime.Get() : 9000.0f;
}

bool Unlocked(int uid) {
    if (uid < 0 || uid >= MissionCount())
        return false;
    const int req = CommonDB::Missions[static_cast<std::size_t>(uid)].ReqUID;
    if (req == -1)
        return true;
    // The range check comes before Stars, which would quietly read a bad UID as 0 stars and leave
    // no log entry. Only the direct prerequisite is looked at, not the chain behind it.
    if (req < 0 || req >= MissionCount() || req == uid) {
        ZorvanDebug::LogWarning("Mission " + std::to_string(uid) + " requires mission " +
                                std::to_string(req) + ", which does not exist: locked");
        return false;
    }
    return Stars(req) > 0;
}

// Entries are neither checked nor deduplicated: a UID without a record adds 3 to MaxStars and 1 to
// Count but no stars.
Summary Summarise(const std::vector<int>& missions) {
    Summary s;
    for (int uid : missions) {
        const int stars = Stars(uid);
        s.Stars += stars;
        s.MaxStars += 3;
        s.Wins += stars > 0 ? 1 : 0;
        ++s.Count;
    }
    return s;
}

int OilStillToWin(int uid) {
    if (uid < 0 || uid >= MissionCount())
        return 0;
    const CommonDB::MissionData& m = CommonDB::Missions[static_cast<std::size_t>(uid)];
    // With Prize 1000 and 1 star, r is 2 and 666.67 rounds to 667.
    const int r = 3 - Stars(uid);
    if (r <= 0)
        return m.PrizeAgain;
    const float v = static_cast<float>(m.Prize) / 3.0f * static_cast<float>(r);
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

std::string StarsText(const Summary& s) {
    return std::to_string(s.Stars) + "/" + std::to_string(s.MaxStars);
}

std::string PercentText(float fraction) {
    return MenuText::N0(static_cast<double>(fraction) * 100.0) + "%";
}

std::string Distance(float value) {
    // Rounding to whole tenths first lets the test below see the value as it will be printed: 2.96
    // becomes 30 tenths and prints "3", while 12.34 becomes 123 and prints "12.3".
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    char buffer[48];
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(buffer, sizeof buffer, "%.0f", tenths / 10.0);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    return buffer;
}

} // namespace MissionLists
