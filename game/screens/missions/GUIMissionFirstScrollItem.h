// One class card of the class list: the class's stars and wins and its three level buttons.
// A level opens only on a bike of the card's class.
#pragma once

#include "engine/scene/Component.h"
#include "game/screens/missions/GUIMissionFirstButtonContainer.h"

#include <vector>

namespace engine {
class UILabel;
class UIProgressBar;
class UISprite;
} // namespace engine

class GUIMissionFirstScrollItem : public engine::ComponentT<GUIMissionFirstScrollItem> {
public:
    engine::UISprite* Background = nullptr;
    engine::UILabel* lblTitle = nullptr;
    engine::UILabel* lblStars = nullptr;
    engine::UILabel* lblPercent = nullptr;
    engine::UIProgressBar* prgStars = nullptr;
    engine::UIProgressBar* prgPercent = nullptr;
    GUIMissionFirstButtonContainer* btnAmature = nullptr;
    GUIMissionFirstButtonContainer* btnPro = nullptr;
    GUIMissionFirstButtonContainer* btnChampion = nullptr;
    std::vector<int> dbClassMissions, dbAmrMissions, dbProMissions, dbChampMissions;
    int Class = 0;
    int victories = 0;

    // Finds the parts and binds the three level buttons of this card.
    void FindParts();
    void Initialize(int c);
    void btnAmature_Clicked();
    void btnPro_Clicked();
    void btnChampion_Clicked();

    const char* ClassString() const;

private:
    void OpenLevel(const std::vector<int>& missions);
};
