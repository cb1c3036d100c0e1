/*
 * Forwards number and time formatting to the menu helpers, so both give the same digits.
 */
#include "game/ride/RaceDisplayFeed.h"

#include "game/menus/GUIManager.h"
#include "game/menus/MenuText.h"

#include <string>

std::string RaceDisplayFeed::FormatN0(double value) {
    return MenuText::N0(value);
}

void RaceDisplayFeed::TimeToMsec(float t, int& mm, int& ss, int& ms) {
    GUIManager::TimeToMsec(t, mm, ss, ms);
}
