#include "game/cli/GameScreens.h"

#include "game/screens/home/HomeScreens.h"
#include "game/screens/missions/MissionScreens.h"
#include "game/screens/rewards/GUILoadingAd.h"
#include "game/screens/rewards/HouseAdScreen.h"

void InstallGameScreens() {
    RegisterHomeScreens();
    RegisterMissionScreens();
    GUILoadingAd::Register();
    HouseAdScreen::Register();
}
