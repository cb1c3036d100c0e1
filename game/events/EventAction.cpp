/*
 * Turns a press on an event's button into a call to the Android host, after checking the target
 * text that came with the event. RunOneButton takes the target from Target, picks the check that
 * belongs to the event's type and calls AndroidPlugin only if it passes. RateUs records the answer
 * to the rating question, and ShownEvents limits the list to the buttons available.
 */
#include "game/events/EventAction.h"

#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/host/AndroidPlugin.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace {

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
bool Plain(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

} // namespace

bool EventAction::IsWebsite(std::string_view url) {
    static const std::regex re(
        R"(https://[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?(?:[/?#][!-~]*)?)");
    // The length is tested first, so the regex does not run on longer text. regex_match must cover
    // the whole address, not just a part.
    return url.size() <= 2048 && std::regex_match(url.begin(), url.end(), re);
}

bool EventAction::IsPackageId(std::string_view id) {
    return !id.empty() && id.size() <= 255 &&
           std::all_of(id.begin(), id.end(), [](char c) { return Plain(c) || c == '.'; });
}

bool EventAction::IsChannelId(std::string_view id) {
    return id.size() >= 5 && id.size() <= 32 && std::all_of(id.begin(), id.end(), Plain);
}

std::string EventAction::Target(const GameEvent& event) {
    std::string_view field(event.AdditionalInfo);
    // Without a "#", find returns npos and the whole text is kept. " shop #x" ends up as "shop".
    field = field.substr(0, field.find('#'));
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front())))
        field.remove_prefix(1);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back())))
        field.remove_suffix(1);
    return std::string(field);
}

bool EventAction::RunOneButton(const GameEvent& event) {
    const std::string target = Target(event);
    bool ok = false;
    if (event.Type == "Cafe" || event.Type == "Upgrade") {
        ok = IsPackageId(target);
        if (ok)
            AndroidPlugin::ShowApp(target);
    } else if (event.Type == "Telegram") {
        ok = IsChannelId(target);
        if (ok)
            AndroidPlugin::ShowTelegramChannel(target);
    } else if (event.Type == "Website") {
        ok = IsWebsite(target);
        if (ok)
            AndroidPlugin::CallPluginFunc("openUrl", {target});
    } else {
        ZorvanDebug::LogWarning("Event without a one-button action: " + event.Type);
        return false;
    }
    if (!ok)
        ZorvanDebug::LogWarning("Event target refused (" + event.Type + "): " + target);
    return ok;
}

void EventAction::RateUs(bool rated) {
    const int value = rated ? 1 : 2;
    if (rated)
        AndroidPlugin::RateUs();
    // Recorded before the client check, so the answer counts even without a profile. Either value
    // is non-zero, which turns off the "rateUs" condition in EventManager.
    ZorvanAnalytics::SetTag("rate_us", value);
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    client->rate_us = value;
    client->SaveToPrefs();
    PacketManager::ClientUpdate(std::vector<std::string>{"rate_us"});
}

std::size_t EventAction::ShownEvents(const std::vector<GameEvent>& events, std::size_t buttons) {
    // With 5 events and 3 buttons, this logs events 3 and 4 and the method returns 3.
    for (std::size_t i = buttons; i < events.size(); ++i)
        ZorvanDebug::LogWarning("Event not shown, no button left for it: " + events[i].Type + " " +
                                events[i].Title);
    return std::min(events.size(), buttons);
}
