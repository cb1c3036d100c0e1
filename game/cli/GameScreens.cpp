#include "game/cli/GameScreens.h"

#include "game/screens/home/HomeScreens.h"
#include "game/screens/home/SplashScreens.h"
#include "game/screens/missions/MissionEndingScreens.h"
#include "game/screens/missions/MissionScreens.h"

void InstallGameScreens() {
    RegisterHomeScreens();
    RegisterMissionScreens();
    SplashScreens::Register();
    MissionEndingScreens::Register();
}
