#include "game/ads/VideoADManager.h"

void VideoADManager::Init() {
    Initialised = true;
}

void VideoADManager::SetupADSystems() {
    SystemsSetUp = true;
}

void VideoADManager::ShowInterstitial(int maxPlayCounter) {
    if (MissionPlayCounter < maxPlayCounter)
        return;
    MissionPlayCounter = 0;
    ShowInterstitial();
}

void VideoADManager::ShowInterstitial() {
    ++InterstitialRequests;
}

void VideoADManager::ReloadALLSystems() {
    ++ReloadRequests;
}
