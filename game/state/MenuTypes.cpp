/*
 * Turns section and popup values into fixed text by using the enum's integer as an index into a
 * table. The tables follow the enum order in MenuTypes.h, so a new value needs its name at the
 * same position and a higher upper bound in the check. The returned strings are static and must
 * not be freed.
 */
#include "game/state/MenuTypes.h"

const char* SectionName(SECTION section) {
    static const char* const names[] = {
        "None",        "SplashScreen",    "Home",          "BikeShop",      "SelectMission",
        "LoadMission", "MissionStarting", "MissionAction", "MissionEnding", "Setting",
        "Pause",       "Garage",          "OnlineMission"};
    // The bound is the last index, not the count: 12 gives "OnlineMission", while 13 or a negative
    // value gives "?".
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
    // Same check with 24 as the last index, "PrivacyPolicy"; raising it without adding a name
    // would read past the table.
    auto i = static_cast<int>(popup);
    return i >= 0 && i <= 24 ? names[i] : "?";
}
