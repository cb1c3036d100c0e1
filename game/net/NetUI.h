// What the requests tell the player. The menus install these hooks; without
// them a message is only logged. Messages always come from the dictionary.
#pragma once

#include "game/lang/Dic.h"

#include <functional>
#include <string>

class NetUI {
public:
    // A short toast with this text.
    static inline std::function<void(const std::string& text)> ShowToast;
    // Closes the current popup (the menus' back action).
    static inline std::function<void()> GoBack;
    // Shows or hides the home screen's new-support-message marker.
    static inline std::function<void(bool shown)> SupportMarker;
    // Shows the mission-ending screen's doubled-reward marker.
    static inline std::function<void()> DoubledRewardMarker;
    // Plays the "gathered" sound of a reward.
    static inline std::function<void()> PlayGathered;

    // The dictionary text of `key`, with "{0}" replaced by `argument` when given; logged, then
    // shown through ShowToast.
    static void Toast(Dic key, const std::string& argument = {});
    static void Back();
    static void Clear();
};
