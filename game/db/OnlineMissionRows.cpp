#include "game/db/OnlineMissionRows.h"

#include "game/db/CommonDB.h"

#include <algorithm>

std::vector<OnlineMissionRow> OnlineMissionRows::Build() {
    const auto& table = CommonDB::OnlineMissions;
    const std::size_t count = std::min(MaxRows, table.size());
    std::vector<OnlineMissionRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CommonDB::OnlineMission& m = table[i];
        // The title is the class the row asks for; a row without one falls back to its position.
        rows.push_back({static_cast<int>(i), m.Class.empty() ? std::string(Class2Str[i]) : m.Class, m.Cost,
                        m.PrizeGold, m.PrizeScore});
    }
    return rows;
}
