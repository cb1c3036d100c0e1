/*
 * Turns the server's leaderboard text into a rank and a list of rows. A broken frame, meaning no
 * array or no integer rank in its first element, throws; a broken player entry is just skipped and
 * counted.
 */
#include "game/net/LeaderBoardData.h"

#include "game/db/CommonDB.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

std::optional<int> Bounded(const nlohmann::json& element, const char* name) {
    const auto it = element.find(name);
    if (it == element.end() || !it->is_number_integer())
        return std::nullopt;
    // Read as 64 bits before the range check, so 3000000000 is refused instead of being cut down
    // to an int.
    const auto value = it->get<long long>();
    if (value < 0 || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<LeaderBoardRow> ReadPlayer(const nlohmann::json& element) {
    if (!element.is_object())
        return std::nullopt;
    const auto name = element.find("name");
    const auto score = Bounded(element, "score");
    const auto xp = Bounded(element, "xp");
    if (name == element.end() || !name->is_string() || !score || !xp)
        return std::nullopt;
    // The level is worked out from the score, not read from the answer.
    return LeaderBoardRow{name->get<std::string>(), *score, *xp, CommonDB::ScoreToLevel(*score)};
}

} // namespace

LeaderBoardAnswer LeaderBoardData::Parse(std::string_view text, std::size_t maxRows) {
    const nlohmann::json array = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (array.is_discarded() || !array.is_array() || array.empty() || !array[0].is_object())
        throw std::runtime_error("leaderboard answer is not an array starting with the player's rank");
    const auto rank = array[0].find("myRank");
    if (rank == array[0].end() || !rank->is_number_integer())
        throw std::runtime_error("leaderboard answer without an integer \"myRank\"");
    LeaderBoardAnswer answer;
    answer.MyRank = rank->get<long long>();
    // Reading stops once maxRows rows are kept, so Dropped covers just the entries reached. With
    // maxRows 2 and players good, bad, good, bad, it ends at 1.
    for (std::size_t i = 1; i < array.size() && answer.Rows.size() < maxRows; ++i) {
        if (auto row = ReadPlayer(array[i]))
            answer.Rows.push_back(std::move(*row));
        else
            ++answer.Dropped;
    }
    return answer;
}
