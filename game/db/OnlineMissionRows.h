// The rows of the online-mission section, from the database's "Online
// Missions" table: at most five, and only as many as the table holds; each
// titled by its own Class column.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct OnlineMissionRow {
    int Class = 0;     // the row's class index (its position in the table)
    std::string Title; // the row's own Class text ("C", "B", "A", "S", "SS")
    int Cost = 0;
    int PrizeGold = 0;
    int PrizeScore = 0;
};

class OnlineMissionRows {
public:
    static constexpr std::size_t MaxRows = 5;
    static constexpr const char* Class2Str[MaxRows] = {"C", "B", "A", "S", "SS"};
    // min(MaxRows, CommonDB::OnlineMissions.size()) rows.
    static std::vector<OnlineMissionRow> Build();
};
