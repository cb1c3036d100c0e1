/*
 * Both steps only raise a flag for other code to read.
 */
#include "game/ads/VideoADManager.h"

void VideoADManager::Init() {
    Initialised = true;
}

void VideoADManager::SetupADSystems() {
    SystemsSetUp = true;
}
