/*
 * Converts between ad-system values and their spellings through one table, in which a name's
 * position is its enum value.
 */
#include "game/db/ADSystem.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 9> Names = {"None",  "Mediation", "Tapligh",    "Deema",   "Rayka",
                                                   "AdMob", "HouseAds",  "ChartBoost", "ADColony"};
} // namespace

std::optional<ADSystem> ADSystemFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name)
            return static_cast<ADSystem>(i);
    }
    return std::nullopt;
}

std::string_view ADSystemName(ADSystem system) {
    // A negative value turns into a huge unsigned index, so the one upper-bound test also sends it
    // to "None".
    const auto index = static_cast<std::size_t>(system);
    return index < Names.size() ? Names[index] : Names[0];
}
