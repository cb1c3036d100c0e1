// The desktop host's services on SDL: the game's own toast (the engine log
// when no menu is up), SDL message boxes, SDL_OpenURL (xdg-open on Linux) and
// SDL's clipboard. Quitting asks the running loop to end.
#pragma once

#include "game/host/DesktopHost.h"

#include <functional>

class SdlDesktopServices : public DesktopServices {
public:
    void Toast(const std::string& text) override;
    int Ask(const std::string& title, const std::string& content,
            const std::vector<std::string>& buttons) override;
    bool OpenURL(const std::string& url) override;
    bool SetClipboard(const std::string& text) override;
    void Quit() override;

    // Set by the command while a window is up; headless runs have no dialogs to show.
    bool HasWindow = false;
    std::function<void()> OnQuit;
};
