#include "game/cli/GameScreens.h"

#include "game/screens/home/HomeScreens.h"
#include "game/screens/missions/MissionScreens.h"

void InstallGameScreens() {
    RegisterHomeScreens();
    RegisterMissionScreens();
}
