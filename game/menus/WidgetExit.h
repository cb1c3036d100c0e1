// The exit confirmation popup (opened by the back action on the home screen). Its exit button
// stops the game and quits; it has no cancel button of its own: the back action closes it.
#pragma once

#include "game/menus/FadingWidget.h"

#include <functional>

class WidgetExit : public engine::ComponentT<WidgetExit, FadingWidget> {
public:
    // Ends the application; installed by the platform layer (the window's main loop).
    static inline std::function<void()> QuitApplication;

    // Plays the popup's sound unless the splash screen is still up.
    void SetData(const std::string& serializedData) override;
    // The exit button: time scale 0, then QuitApplication.
    void btnExit_Clicked();
};
