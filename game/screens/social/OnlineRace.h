// An online race as this build runs it: the rider found by the search races the class's next
// campaign mission through the campaign's own loading, race and ending. The entry cost is paid
// when the race is loaded; finishing first pays the class's gold and trophy prizes on top of
// the mission's own, once, when the ending has settled that race. A race left before its
// ending forfeits the entry.
#pragma once

#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

struct OnlineMissionRow;

namespace OnlineRace {

// The mission an online race of class `cls` rides: the first unlocked mission of the class
// (in the campaign's order, level by level) still short of three stars, else the last unlocked
// one; missions whose track this build lacks are passed over. -1 when there is none.
int PickMission(const std::string& cls);
// Names an opponent may go by: the computer riders of the class's missions, translated.
std::vector<std::string> OpponentNames(const std::string& cls);

// The race entered and not yet settled.
struct Entry {
    int Mission = -1;
    int PrizeGold = 0;
    int PrizeScore = 0;
};
std::optional<Entry>& Pending();

// Pays `row`'s cost and loads `mission`; false (nothing paid) when the gold is short or there
// is no profile.
bool Enter(const OnlineMissionRow& row, int mission);

} // namespace OnlineRace

// Settles the pending entry: lives on the UI root, so it sees every race end.
class OnlineRaceWatch : public engine::ComponentT<OnlineRaceWatch> {
protected:
    void Update() override;

private:
    bool m_raced = false; // the entered race has started
};
