// What the drive protocol reports of the running game: the state object of "state" and of a
// failed "until", the list of "widgets", and whether the menus have settled. Read from the
// game's own managers (menus, game flow, race, profile, request queue) with no screen of its
// own: every section and popup the menus have is reported the same way.
#pragma once

#include "engine/ui/UIInspector.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace drive {

using Json = nlohmann::ordered_json;

// A number rounded to 3 decimals, so that answers read the same on every run.
double Round3(double value);

// "section", "popups", "scene", "loading", "toast", "race", "profile".
Json StateJson(engine::World& world);
// The open popups' names, the top one last.
std::vector<std::string> OpenPopups();
// The race phase ("intro", "countdown", "racing", "finished"), or "" outside a race.
std::string RacePhase();
// No section, subsection or popup (nor the menu bars) is showing or hiding.
bool MenusSettled();
// One entry of "widgets".
Json ControlJson(const engine::UIControlInfo& control);
// "name (kind, "text")" of each control, for the sentences of errors.
std::string DescribeControls(const std::vector<engine::UIControlInfo>& controls);

// The level-up gold won and not yet paid to the player ("levelup_gold_pending").
int PendingLevelUpGold();

} // namespace drive
