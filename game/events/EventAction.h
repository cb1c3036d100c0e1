// What the start popup's buttons do with an event, and the checks on the
// targets the server's events name. An event's target is outside text: a web
// address opens only over https with a host, a package id and a channel id
// reach the host only in their plain forms, and anything else is logged and
// dropped.
#pragma once

#include "game/events/GameEvent.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class EventAction {
public:
    // "https://" followed by a host (letters, digits, "-", "." ; an optional port), then
    // nothing or a path, query or fragment without blanks or control characters.
    static bool IsWebsite(std::string_view url);
    // [A-Za-z0-9_.]+
    static bool IsPackageId(std::string_view id);
    // [A-Za-z0-9_]{5,32}
    static bool IsChannelId(std::string_view id);
    // The first "#"-field of AdditionalInfo, trimmed.
    static std::string Target(const GameEvent& event);

    // The one-button action of an event ("Cafe", "Upgrade", "Telegram", "Website"); false when
    // the type has no such action or the target fails its check (logged).
    static bool RunOneButton(const GameEvent& event);
    // The rating buttons: rated 1 (the store's rating page opens) or "not now" 2; the profile
    // keeps it, the server is sent it and the tag "rate_us" records it.
    static void RateUs(bool rated);

    // How many events get a title button: the first `buttons`; the rest are logged.
    static std::size_t ShownEvents(const std::vector<GameEvent>& events, std::size_t buttons);
};
