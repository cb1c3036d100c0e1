/*
 * Runs the registration of each screen family in one fixed order and keeps no state of its own.
 * The order is part of the contract: a family that extends another's screens, as the garage does
 * with Home's, has to come after it.
 */
#include "game/cli/GameScreens.h"

#include "game/screens/account/AccountScreens.h"
#include "game/screens/garage/GarageScreens.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/home/SplashScreens.h"
#include "game/screens/missions/MissionEndingScreens.h"
#include "game/screens/missions/MissionScreens.h"
#include "game/screens/rewards/GUILoadingAd.h"
#include "game/screens/rewards/HouseAdScreen.h"
#include "game/screens/rewards/RewardScreens.h"
#include "game/screens/rewards/WidgetPrivacyPolicy.h"

void InstallGameScreens() {
    RegisterHomeScreens();
    RegisterGarageScreens(); // after Home: it adds the upgrade containers to Home's tab
    RegisterRewardScreens();
    RegisterMissionScreens();
    SplashScreens::Register();
    MissionEndingScreens::Register();
    GUILoadingAd::Register();
    HouseAdScreen::Register();
    WidgetPrivacyPolicy::Register();
    RegisterAccountScreens();
}
