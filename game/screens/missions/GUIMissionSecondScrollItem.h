// One mission card of the carousel: the track's picture, name, best time, stars and lock, and
// a fade drawn over it that grows with the distance from the centre. A card without a mission
// (an unused slot) is inactive and forgets any mission it showed before.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UILabel;
class UISprite;
class UIWidget;
} // namespace engine
class GUIStars;

class GUIMissionSecondScrollItem : public engine::ComponentT<GUIMissionSecondScrollItem> {
public:
    engine::UISprite* SprFade = nullptr;
    engine::UISprite* SprMission = nullptr;
    engine::UILabel* LblMissionName = nullptr;
    engine::UILabel* LblBestTime = nullptr;
    engine::UISprite* SprLock = nullptr;
    GUIStars* Stars = nullptr;
    int MissionUID = -1;
    bool Unlocked = false;

    // Finds the card's parts below its object.
    void FindParts();
    // Shows mission `missionUID` (a negative UID hides the card).
    void Initialize(int missionUID);
    // Starts the card's mission, or says why not.
    void btnStartMission_Clicked();
    // Whether the card shows a mission (active, with a mission).
    bool InUse() const;

    float Fade() const { return m_fade; }
    void SetFade(float fade);

private:
    float m_fade = 1.0f;
};
