// One class row of the online races: the class, its entry cost in gold and its gold and trophy
// prizes. A row whose class is not the current bike's is greyed; its search button says why.
#pragma once

#include "engine/scene/Component.h"
#include "game/db/OnlineMissionRows.h"

#include <string>

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
} // namespace engine

class GUIOnlineMissionContainer : public engine::ComponentT<GUIOnlineMissionContainer> {
public:
    engine::UISprite* Background = nullptr;
    engine::UILabel *lblTitle = nullptr, *lblCost = nullptr, *lblPrizeGold = nullptr,
                    *lblPrizeScore = nullptr;
    engine::UIButton* btnSearch = nullptr;
    engine::GameObject* sprFade = nullptr;
    int Class = 0;
    OnlineMissionRow Row;

    void Bind();
    void Initialize(const OnlineMissionRow& row);
    void btnSearch_Clicked();
    // The current bike is of this row's class.
    bool ClassMatches() const;
};
