#include "game/menus/GUIManager.h"

#include "game/analytics/ZorvanDebug.h"

const char* SectionName(SECTION section) {
    static const char* const names[] = {
        "None",        "SplashScreen",    "Home",          "BikeShop",      "SelectMission",
        "LoadMission", "MissionStarting", "MissionAction", "MissionEnding", "Setting",
        "Pause",       "Garage",          "OnlineMission"};
    auto i = static_cast<int>(section);
    return i >= 0 && i <= 12 ? names[i] : "?";
}

const char* PopupName(POPUP popup) {
    static const char* const names[] = {"None",
                                        "Exit",
                                        "BuyGold",
                                        "BuyAmmo",
                                        "ChangeName",
                                        "LevelUp",
                                        "DailyChallengePopup",
                                        "DailyChallengeFinishedPopup",
                                        "InviteCode",
                                        "FillEnergy",
                                        "GiftCode",
                                        "StartPopup",
                                        "LeaderBoard",
                                        "Pause_Setting",
                                        "Pause_Exit",
                                        "UnlockSooner",
                                        "MissionInfo",
                                        "VideoReward",
                                        "ClientProperties",
                                        "SaveRestore",
                                        "FillEngineTyre",
                                        "FreeGold",
                                        "MissionType",
                                        "OnlineSearch",
                                        "PrivacyPolicy"};
    auto i = static_cast<int>(popup);
    return i >= 0 && i <= 24 ? names[i] : "?";
}

void GUIManager::Awake() {
    Me = this;
    // The manager opens on the splash screen.
    GoToSection(SECTION::SplashScreen);
}

void GUIManager::OnDestroy() {
    if (Me == this)
        Me = nullptr;
}

void GUIManager::GoToSection(SECTION section, const std::string& data) {
    CurrentSection = section;
    CurrentSectionData = data;
    SectionHistory.push_back(section);
    ZorvanDebug::Log(std::string("Section: ") + SectionName(section), DebugMODE::ExtendedDebug);
}

void GUIManager::ShowPopupMessage(POPUP popup, const std::string& data) {
    (void)data;
    CurrentPopup = popup;
    PopupHistory.push_back(popup);
    ZorvanDebug::Log(std::string("Popup: ") + PopupName(popup), DebugMODE::ExtendedDebug);
}

void GUIManager::UpdateClientInfo() {}
