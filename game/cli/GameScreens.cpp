#include "game/cli/GameScreens.h"

#include "game/screens/home/SplashScreens.h"
#include "game/screens/missions/MissionEndingScreens.h"

void RegisterGameScreens() {
    SplashScreens::Register();
    MissionEndingScreens::Register();
}
