#include "game/cli/GameScreens.h"

#include "game/screens/garage/GarageScreens.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/home/SplashScreens.h"
#include "game/screens/missions/MissionEndingScreens.h"
#include "game/screens/missions/MissionScreens.h"

void InstallGameScreens() {
    RegisterHomeScreens();
    RegisterGarageScreens(); // after Home: it adds the upgrade containers to Home's tab
    RegisterMissionScreens();
    SplashScreens::Register();
    MissionEndingScreens::Register();
}
