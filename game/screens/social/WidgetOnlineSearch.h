// The opponent search of an online race: the player against a slot that cycles through bikes
// and names about ten times a second until a rider is found (a few seconds), then the race is
// named and, a moment later, entered: the cost paid and the class's mission loaded. Closing the
// popup before that stops the search and pays nothing.
#pragma once

#include "game/db/OnlineMissionRows.h"
#include "game/menus/FadingWidget.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UISprite;
} // namespace engine

class WidgetOnlineSearch : public engine::ComponentT<WidgetOnlineSearch, FadingWidget> {
public:
    engine::GameObject* objWaiting = nullptr;
    engine::UISprite *iconPlayerBike = nullptr, *iconOppBike = nullptr;
    engine::UILabel *lblPlayerName = nullptr, *lblOppName = nullptr, *lblRaceName = nullptr,
                    *lblPrize = nullptr;
    float SearchInterval = 0.1f; // seconds between two faces of the slot
    float SearchTimer = 0.0f;
    float FoundAfter = 3.0f; // seconds of searching before a rider is found
    float StartAfter = 1.5f; // seconds from the find to the race's load
    std::vector<std::string> ClientNames;
    std::optional<std::string> Opponent; // the rider found
    int MissionUID = -1;                 // the race found for the class

    void SetData(const std::string& serializedData) override;
    // The search's clock, `dt` seconds on.
    void Step(float dt);
    const std::optional<OnlineMissionRow>& Row() const { return m_row; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowRandomOpponent();
    void Found();
    std::optional<OnlineMissionRow> m_row;
    float m_searching = 0.0f, m_found = 0.0f;
    bool m_entered = false;
    std::mt19937 m_random{20160101};
};
