// The campaign as the mission screens see it: the missions of a class and level in the order
// the player meets them, and what the profile says of each (stars, best time, locks). Every
// read is bounded: a UID outside the tables or the profile's records reads as nothing won,
// and the records are never resized or written here.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace MissionLists {

// The carousel's cards: at most this many missions per class and level.
inline constexpr int MaxCards = 20;
// The five classes in display order, index 0 to 4.
inline constexpr std::array<const char*, 5> Class2Str = {"C", "B", "A", "S", "SS"};
// The three levels of a class: amateur, professional, champion.
inline constexpr std::array<const char*, 3> Levels = {"Amr", "Pro", "Chp"};

// UIDs of the missions whose Class is `cls`, in table order.
std::vector<int> ClassMissions(const std::string& cls);
// The members of `missions` whose Level is `level`, in the same order.
std::vector<int> LevelMissions(const std::vector<int>& missions, const std::string& level);
// The cards of a level: ordered by (No, UID), no holes, at most MaxCards (more are logged and
// left out). UIDs outside the table are dropped.
std::vector<int> Slots(const std::vector<int>& missions);

// The profile's stars on a mission, clamped to 0..3; 0 without a profile or record.
int Stars(int uid);
// The best time in seconds; above 1000 means none.
float BestTime(int uid);
// Whether a mission's prerequisite is met: ReqUID -1, or at least one star on ReqUID. A ReqUID
// outside the table (or the mission itself) locks it, logged.
bool Unlocked(int uid);

// Stars and wins over a list of missions.
struct Summary {
    int Stars = 0;
    int MaxStars = 0; // 3 per mission
    int Wins = 0;     // missions with at least one star
    int Count = 0;
    float StarsFraction() const {
        return static_cast<float>(Stars) / static_cast<float>(MaxStars > 0 ? MaxStars : 1);
    }
    float WinsFraction() const {
        return static_cast<float>(Wins) / static_cast<float>(Count > 0 ? Count : 1);
    }
};
Summary Summarise(const std::vector<int>& missions);

// The money still to win on a mission: PrizeAgain once it has 3 stars, else Prize / 3 per
// missing star, rounded half to even.
int OilStillToWin(int uid);

// "{0}/{1}" and "{0:N0}%" of a summary.
std::string StarsText(const Summary& s);
std::string PercentText(float fraction);

// A distance for the player: one decimal at most ("12.5", "3").
std::string Distance(float value);

} // namespace MissionLists
