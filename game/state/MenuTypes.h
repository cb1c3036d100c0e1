// The menu enumerations: full-screen sections, subsections and popups. Below the menus so that
// the race and the cameras can name a section without knowing the menu manager.
#pragma once

enum class SECTION {
    None = 0,
    SplashScreen = 1,
    Home = 2,
    BikeShop = 3,
    SelectMission = 4,
    LoadMission = 5,
    MissionStarting = 6,
    MissionAction = 7,
    MissionEnding = 8,
    Setting = 9,
    Pause = 10,
    Garage = 11,
    OnlineMission = 12,
};

enum class SUBSECTION { None = 0 };

enum class POPUP {
    None = 0,
    Exit = 1,
    BuyGold = 2,
    BuyAmmo = 3,
    ChangeName = 4,
    LevelUp = 5,
    DailyChallengePopup = 6,
    DailyChallengeFinishedPopup = 7,
    InviteCode = 8,
    FillEnergy = 9,
    GiftCode = 10,
    StartPopup = 11,
    LeaderBoard = 12,
    Pause_Setting = 13,
    Pause_Exit = 14,
    UnlockSooner = 15,
    MissionInfo = 16,
    VideoReward = 17,
    ClientProperties = 18,
    SaveRestore = 19,
    FillEngineTyre = 20,
    FreeGold = 21,
    MissionType = 22,
    OnlineSearch = 23,
    PrivacyPolicy = 24,
};

const char* SectionName(SECTION section);
const char* PopupName(POPUP popup);
