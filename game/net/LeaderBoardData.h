// The leaderboard answer: a JSON array whose element 0 carries "myRank", the
// player's rank, and whose further elements are players, best first, with
// "name", "score" and "xp". Each player is kept as a record, so a name may
// hold any character; an element that is not a well-formed player (no text
// name, a score or xp that is not an integer in 0..2^31-1) is dropped alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LeaderBoardRow {
    std::string Name;
    int Score = 0;
    int Xp = 0;
    // The level shown beside the name: from the score, as everywhere else in the game.
    int Level = 0;
};

struct LeaderBoardAnswer {
    long long MyRank = 0;
    std::vector<LeaderBoardRow> Rows; // at most the rows asked for, bad elements left out
    std::size_t Dropped = 0;          // elements left out
};

class LeaderBoardData {
public:
    // Throws std::runtime_error when the text is not an array or element 0 has no integer
    // "myRank". Players beyond maxRows are ignored.
    static LeaderBoardAnswer Parse(std::string_view text, std::size_t maxRows);
};
