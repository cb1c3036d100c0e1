// The leaderboard answer: a JSON array whose element 0 carries "myRank", the
// player's rank, and whose further elements are players, best first, with
// "name", "score" and "xp". The screen keeps each player as a row text
// "{name},{score},{xp}".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LeaderBoardAnswer {
    long long MyRank = 0;
    std::vector<std::string> RowTexts; // at most the rows asked for
};

// One row of a row text, as the screen fills it.
struct LeaderBoardRow {
    std::string Name;
    int Score = 0;
    int Xp = 0;
};

class LeaderBoardData {
public:
    // Throws std::runtime_error when the text is not an array, element 0 has no integer
    // "myRank", or a player element lacks a text "name" or an integer "score" or "xp".
    // Elements beyond maxRows players are ignored.
    static LeaderBoardAnswer Parse(std::string_view text, std::size_t maxRows);
    // nullopt where filling stops: not exactly three parts (a name holding ","), or a score
    // or xp that is not an integer.
    static std::optional<LeaderBoardRow> ParseRowText(std::string_view rowText);
};
