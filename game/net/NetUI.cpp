/*
 * Fills dictionary messages, logs them and calls the menus' hooks only where they are installed.
 */
#include "game/net/NetUI.h"

#include "game/analytics/ZorvanDebug.h"
#include "game/lang/GameDic.h"

void NetUI::Toast(Dic key, const std::string& argument) {
    std::string text = GameDic::tr(key);
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, argument);
    // The log gets the key's name, not the filled text, so the argument stays out of it.
    ZorvanDebug::Log(std::string("Toast ") + std::string(DicName(key)), DebugMODE::ExtendedDebug);
    if (ShowToast)
        ShowToast(text);
}

void NetUI::Back() {
    if (GoBack)
        GoBack();
}

void NetUI::Clear() {
    ShowToast = nullptr;
    GoBack = nullptr;
    SupportMarker = nullptr;
    DoubledRewardMarker = nullptr;
    PlayGathered = nullptr;
}
