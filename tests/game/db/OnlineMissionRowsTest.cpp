/*
 * Checks that OnlineMissionRows::Build turns the CommonDB::OnlineMissions table into at most five
 * rows in table order, with titles, costs and prizes taken over.
 */
#include "game/db/OnlineMissionRows.h"

#include "game/db/CommonDB.h"

#include <gtest/gtest.h>

namespace {
// Cost, gold and score differ, so mixed-up fields show: Row(0, "SS", 900) holds 900, 1800 and 1.
CommonDB::OnlineMission Row(int uid, const char* cls, int cost) {
    CommonDB::OnlineMission m;
    m.UID = uid;
    m.Class = cls;
    m.Cost = cost;
    m.PrizeGold = cost * 2;
    m.PrizeScore = uid + 1;
    return m;
}
} // namespace

TEST(OnlineMissionRows, AsManyRowsAsTheTableHoldsUpToFiveEachTitledByItsOwnClass) {
    const auto saved = CommonDB::OnlineMissions;
    struct Case {
        std::vector<CommonDB::OnlineMission> table;
        std::vector<std::string> titles;
    };
    // The sixth mission, "X", is cut off, and an empty class is titled "C".
    const Case cases[] = {
        {{}, {}},
        {{Row(0, "SS", 900), Row(1, "A", 300)}, {"SS", "A"}},
        {{Row(0, "C", 1), Row(1, "B", 2), Row(2, "A", 3), Row(3, "S", 4), Row(4, "SS", 5), Row(5, "X", 6)},
         {"C", "B", "A", "S", "SS"}},
        {{Row(0, "", 1)}, {"C"}},
    };
    for (const Case& c : cases) {
        CommonDB::OnlineMissions = c.table;
        const auto rows = OnlineMissionRows::Build();
        ASSERT_EQ(rows.size(), c.titles.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Title, c.titles[i]);
            // The row's Class is its position, not the mission's class text: "SS" in first place
            // gives 0.
            EXPECT_EQ(rows[i].Class, static_cast<int>(i));
            EXPECT_EQ(rows[i].Cost, c.table[i].Cost);
            EXPECT_EQ(rows[i].PrizeGold, c.table[i].PrizeGold);
            EXPECT_EQ(rows[i].PrizeScore, c.table[i].PrizeScore);
        }
    }
    CommonDB::OnlineMissions = saved;
}
