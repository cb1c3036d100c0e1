#include "game/ads/VideoADManager.h"

void VideoADManager::Init() {
    Initialised = true;
}

void VideoADManager::SetupADSystems() {
    SystemsSetUp = true;
}

void VideoADManager::ShowRewardVideo(ADReason reason) {
    if (RewardVideoPlayer)
        RewardVideoPlayer(reason);
}

void VideoADManager::ShowInterstitial(int maxPlayCounter) {
    if (InterstitialPlayer) {
        InterstitialPlayer(maxPlayCounter);
        return;
    }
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
