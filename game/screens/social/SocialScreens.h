// Puts the social screens into the menus: the leaderboard, the online races and their search,
// the start popup (shown by the start events), Home's way to the online races, and the host's
// installed-app answers to the free-gold rows. Call after the home and reward screens are
// registered and before the menu manager wakes.
#pragma once

#include <string>

void RegisterSocialScreens();

namespace SocialScreens {
// Routes a host message to the screens that wait for it: installed-app answers ("package|True"
// from "onAppCheckedInstall", or a "package#...#true" report) reach the free-gold rows.
void HostMessage(const std::string& message, const std::string& text);
} // namespace SocialScreens
