/*
 * Turns the server's JSON answer into a rank and comma-joined row texts, and splits one such text
 * back into name, score and xp. Parse throws at the first malformed element it reaches, so its
 * caller gets a complete answer or none. ParseRowText reports a bad row with nullopt instead,
 * which lets the caller decide row by row.
 */
#include "game/net/LeaderBoardData.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int IntegerMember(const nlohmann::json& element, const char* name) {
    const auto it = element.find(name);
    // A number written as 12.0 is a float to the JSON library and is refused here.
    if (it == element.end() || !it->is_number_integer())
        throw std::runtime_error(std::string("leaderboard element without an integer \"") + name + "\"");
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX)
        throw std::runtime_error(std::string("leaderboard \"") + name + "\" out of range");
    return static_cast<int>(value);
}

} // namespace

LeaderBoardAnswer LeaderBoardData::Parse(std::string_view text, std::size_t maxRows) {
    // The false argument turns parse exceptions off: a syntax error gives a discarded value, which
    // the next test catches.
    const nlohmann::json array = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (array.is_discarded() || !array.is_array() || array.empty() || !array[0].is_object())
        throw std::runtime_error("leaderboard answer is not an array starting with the player's rank");
    const auto rank = array[0].find("myRank");
    if (rank == array[0].end() || !rank->is_number_integer())
        throw std::runtime_error("leaderboard answer without an integer \"myRank\"");
    LeaderBoardAnswer answer;
    answer.MyRank = rank->get<long long>();
    // Element 0 holds the rank, so players start at 1.
    for (std::size_t i = 1; i < array.size() && answer.RowTexts.size() < maxRows; ++i) {
        const nlohmann::json& element = array[i];
        if (!element.is_object())
            throw std::runtime_error("leaderboard element is not an object");
        const auto name = element.find("name");
        if (name == element.end() || !name->is_string())
            throw std::runtime_error("leaderboard element without a text \"name\"");
        answer.RowTexts.push_back(name->get<std::string>() + "," +
                                  std::to_string(IntegerMember(element, "score")) + "," +
                                  std::to_string(IntegerMember(element, "xp")));
    }
    return answer;
}

std::optional<LeaderBoardRow> LeaderBoardData::ParseRowText(std::string_view rowText) {
    const auto first = rowText.find(',');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto second = rowText.find(',', first + 1);
    // A third comma means four parts: "a,b,5,7" is refused.
    if (second == std::string_view::npos || rowText.find(',', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto score = ParseInt(rowText.substr(first + 1, second - first - 1));
    const auto xp = ParseInt(rowText.substr(second + 1));
    if (!score || !xp)
        return std::nullopt;
    return LeaderBoardRow{std::string(rowText.substr(0, first)), *score, *xp};
}
