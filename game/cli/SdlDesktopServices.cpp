/*
 * Carries out the game's requests for messages, dialogs, links, the clipboard and quitting, mostly
 * as an engine log line followed by an SDL or menu call. Dialogs depend on HasWindow and quitting
 * on OnQuit, both set from outside: without them a dialog answers -1 and quitting is only logged.
 */
#include "game/cli/SdlDesktopServices.h"

#include "engine/core/Log.h"
#include "game/menus/GUIManager.h"

#include <SDL.h>

void SdlDesktopServices::Toast(const std::string& text) {
    engine::Log::Info("[toast] " + text);
    if (GUIManager::Me)
        GUIManager::ShowToast(text, 0);
}

// Returns the index of the pressed button in buttons, or -1 when there is no window, the box fails
// or it is closed without a choice.
int SdlDesktopServices::Ask(const std::string& title, const std::string& content,
                            const std::vector<std::string>& buttons) {
    // The title is left out: the locked account's dialog is titled with the client id.
    engine::Log::Info("[dialog] " + content);
    if (!HasWindow)
        return -1;
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        // Enter picks the first button and Escape the last: with two buttons they give 0 and 1,
        // and a single button gets both.
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size())
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,    nullptr,     title.c_str(), content.c_str(),
                                 static_cast<int>(data.size()), data.data(), nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::Log::Warning(std::string("[dialog] not shown: ") + SDL_GetError());
        return -1;
    }
    return chosen;
}

bool SdlDesktopServices::OpenURL(const std::string& url) {
    engine::Log::Info("[open] " + url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning(std::string("[open] failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDesktopServices::SetClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video part, which may not be running in a headless run.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void SdlDesktopServices::Quit() {
    engine::Log::Info("[host] the game ends");
    // Calling an empty std::function would throw.
    if (OnQuit)
        OnQuit();
}
