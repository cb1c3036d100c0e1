// Why a video ad is shown; the rewarded reasons decide what ShopAdReward grants.
#pragma once

enum class ADReason { None = 0, Gold = 1, Oil = 2, SpinWheel = 3, X2Reward = 4, Interstitial = 5 };
