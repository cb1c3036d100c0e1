// The game's own message keys. A key's text in the dictionary is "%" + its
// name + "%"; the value is its position.
#pragma once

#include <optional>
#include <string_view>

enum class Dic {
    price = 0,
    restart_to_take_effect = 1,
    not_enough_gold = 2,
    not_enogh_money = 3,
    unexpected_error = 4,
    unexpected_error_sys = 5,
    sys_ok = 6,
    sys_upgrade = 7,
    sys_continue = 8,
    ready = 9,
    inv_main_content = 10,
    inv_content = 11,
    inv_incorrect_id = 12,
    inv_used_before = 13,
    inv_success = 14,
    inv_my_code = 15,
    gift_used = 16,
    gift_incorrect = 17,
    gift_success = 18,
    get_prize = 19,
    install_get_prize = 20,
    restore_incorrect_id = 21,
    account_locked = 22,
    app_upgrade_title = 23,
    app_upgrade_content = 24,
    no_connection = 25,
    ad_not_available = 26,
    permission_denied = 27,
    max_upgrade = 28,
    last_lap = 29,
    victory = 30,
    defeat = 31,
    first_place = 32,
    player_timeout = 33,
    opp_timeout = 34,
    time_up = 35,
    positions = 36,
    garage = 37,
    upgrade = 38,
    leaderBoard = 39,
    race = 40,
    display = 41,
    game_control = 42,
    sound = 43,
    milage_km = 44,
    milage_mile = 45,
    milage_meter = 46,
    fill_oil_header = 47,
    fill_oil_content = 48,
    fill_tyre_header = 49,
    fill_tyre_content = 50,
    wrong_class = 51,
    upgrade_needed = 52,
    not_enough_level = 53,
    vid_spinwheel_title = 54,
    vid_spinwheel_content = 55,
    vid_gold_title = 56,
    vid_gold_content = 57,
    vid_oil_title = 58,
    vid_oil_content = 59,
    locked_mission = 60,
    spr_player = 61,
    spr_opp = 62,
    special_prize = 63,
    // The server refuses for a while after too many attempts (restore codes).
    too_many_attempts = 64,
};

inline constexpr int DicCount = 65;

// The key's name ("sys_ok"); empty for a value out of range.
std::string_view DicName(Dic key);
// The key of a name, if there is one.
std::optional<Dic> DicFromName(std::string_view name);
