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
    if (InterstitialPlayer)
        InterstitialPlayer(maxPlayCounter);
}
