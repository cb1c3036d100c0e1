/*
 * Converts message keys to their names and back through one table whose index is the key's enum
 * value, so both directions depend on the table and enum Dic listing the keys in the same order.
 */
#include "game/lang/Dic.h"

#include <array>

namespace {
// Position is the only link to the enum: index 6 holds sys_ok because Dic::sys_ok is 6. A missing
// entry would still compile, shift the names after it and leave an empty one at the end.
constexpr std::array<std::string_view, DicCount> kNames = {
    "price",
    "restart_to_take_effect",
    "not_enough_gold",
    "not_enogh_money",
    "unexpected_error",
    "unexpected_error_sys",
    "sys_ok",
    "sys_upgrade",
    "sys_continue",
    "ready",
    "inv_main_content",
    "inv_content",
    "inv_incorrect_id",
    "inv_used_before",
    "inv_success",
    "inv_my_code",
    "gift_used",
    "gift_incorrect",
    "gift_success",
    "get_prize",
    "install_get_prize",
    "restore_incorrect_id",
    "account_locked",
    "app_upgrade_title",
    "app_upgrade_content",
    "no_connection",
    "ad_not_available",
    "permission_denied",
    "max_upgrade",
    "last_lap",
    "victory",
    "defeat",
    "first_place",
    "player_timeout",
    "opp_timeout",
    "time_up",
    "positions",
    "garage",
    "upgrade",
    "leaderBoard",
    "race",
    "display",
    "game_control",
    "sound",
    "milage_km",
    "milage_mile",
    "milage_meter",
    "fill_oil_header",
    "fill_oil_content",
    "fill_tyre_header",
    "fill_tyre_content",
    "wrong_class",
    "upgrade_needed",
    "not_enough_level",
    "vid_spinwheel_title",
    "vid_spinwheel_content",
    "vid_gold_title",
    "vid_gold_content",
    "vid_oil_title",
    "vid_oil_content",
    "locked_mission",
    "spr_player",
    "spr_opp",
    "special_prize",
    "too_many_attempts",
};
} // namespace

std::string_view DicName(Dic key) {
    auto i = static_cast<int>(key);
    return i >= 0 && i < DicCount ? kNames[i] : std::string_view{};
}

std::optional<Dic> DicFromName(std::string_view name) {
    // Names are compared exactly, case included, from index 0 up; an unknown or empty name falls
    // through to nullopt.
    for (int i = 0; i < DicCount; ++i) {
        if (kNames[i] == name)
            return static_cast<Dic>(i);
    }
    return std::nullopt;
}
