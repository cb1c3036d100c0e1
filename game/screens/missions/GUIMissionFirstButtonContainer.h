// One level button of a class card (amateur, professional, champion): its stars and win
// percentage, enabled once the level's first mission is unlocked. An empty level is locked
// and shows 0/0.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
} // namespace engine

class GUIMissionFirstButtonContainer : public engine::ComponentT<GUIMissionFirstButtonContainer> {
public:
    enum class KIND { Amature = 0, Pro = 1, Champion = 2 };

    KIND MyKind = KIND::Amature;
    engine::UILabel* lblStars = nullptr;
    engine::UILabel* lblPercent = nullptr;
    engine::UIProgressBar* prgStars = nullptr;
    engine::UIProgressBar* prgPercent = nullptr;
    engine::UISprite* SprLock = nullptr;
    engine::UIButton* Button = nullptr;
    bool Unlocked = false;

    void FindParts();
    void Initialize(const std::vector<int>& missionUIDs);
};
