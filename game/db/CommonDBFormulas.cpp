// Level and prize formulas. The products are float operations, as the
// economy was tuned with them; the final truncation saturates at the int range
// so that no input, however absurd, converts an out-of-range float.
#include "game/db/CommonDB.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

int TruncToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value); // towards zero
}

// floor(min(lvl, MaxLevel) / ChangeEveryLvl), float division.
int LevelSteps(int lvl) {
    const int capped = std::min(lvl, CommonDB::MaxLevel.Get());
    const float steps =
        std::floor(static_cast<float>(capped) / static_cast<float>(CommonDB::ChangeEveryLvl.Get()));
    return TruncToInt(steps);
}

std::int64_t ExactLevelToScore(std::int64_t lvl) {
    return 25 * lvl * (lvl - 1);
}

} // namespace

int CommonDB::LevelToScore(int lvl) {
    const float l = static_cast<float>(lvl);
    return TruncToInt(25.0f * l * (l - 1.0f));
}

int CommonDB::ScoreToLevel(int score) {
    if (score < 0)
        return 0;
    // The integer part of 0.5 + sqrt(100 × score + 625) / 50, first estimated in double and then
    // corrected in integers so that every threshold lands exactly on its level.
    std::int64_t level = static_cast<std::int64_t>(
        std::floor(0.5 + std::sqrt(100.0 * static_cast<double>(score) + 625.0) / 50.0));
    if (level < 1)
        level = 1;
    while (level > 1 && ExactLevelToScore(level) > score)
        --level;
    while (ExactLevelToScore(level + 1) <= score)
        ++level;
    return static_cast<int>(level);
}

float CommonDB::LevelPercent(int score) {
    const int level = ScoreToLevel(score);
    const float begin = static_cast<float>(LevelToScore(level));
    const float band = static_cast<float>(LevelToScore(level + 1)) - begin;
    // Only a negative score (level 0) has an empty band.
    if (band <= 0)
        return 0;
    return (static_cast<float>(score) - begin) / band;
}

int CommonDB::ScoreBand(int score) {
    const int level = ScoreToLevel(score);
    return LevelToScore(level + 1) - LevelToScore(level);
}

int CommonDB::LevelGoldPrize(int lvl) {
    const float steps = static_cast<float>(LevelSteps(lvl));
    return TruncToInt((steps * ChangeGoldPerLvl.Get() + 1.0f) * static_cast<float>(InitGoldPerLevel.Get()));
}

float CommonDB::LevelADPrizeMltplyr(int lvl) {
    const float steps = static_cast<float>(LevelSteps(lvl));
    return std::trunc(InitADMltplyrPerLevel.Get() * (steps * ChangeADMltplyrPerLevel.Get() + 1.0f));
}

int CommonDB::WOFSectionPrize(const WOFSection& section, float multiplier) {
    return TruncToInt(static_cast<double>(section.Amount) * static_cast<double>(multiplier));
}

namespace {
int PlayerLevel() {
    return CommonDB::ScoreToLevel(CommonDB::PlayerTrophy ? CommonDB::PlayerTrophy() : 0);
}
} // namespace

int CommonDB::VidGoldAmount() {
    return TruncToInt(LevelADPrizeMltplyr(PlayerLevel()) * static_cast<float>(_VidGoldAmount.Get()));
}

int CommonDB::VidOilAmount() {
    return TruncToInt(LevelADPrizeMltplyr(PlayerLevel()) * static_cast<float>(_VidOilAmount.Get()));
}
