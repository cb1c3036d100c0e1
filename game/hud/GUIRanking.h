// The five-row ranking of the race HUD. Row 0 is the player's; rows follow the first five
// bikes of the race and glide to their places in the race order, refreshed once a second.
// A row behind the player is green, one ahead red; reaching first place shows the bonus banner.
#pragma once

#include "engine/scene/Component.h"

#include <array>

#include <glm/glm.hpp>

class GUIRankingItem;

class GUIRanking : public engine::ComponentT<GUIRanking> {
public:
    GUIRankingItem* SampleRankingItem = nullptr; // the row template (the child "Ranking Item")
    std::array<GUIRankingItem*, 5> RankingItems{};
    glm::vec4 colRankRed{0.93f, 0.22f, 0.2f, 1.0f};
    glm::vec4 colRankGreen{0.2f, 0.85f, 0.35f, 1.0f};
    glm::vec4 PlayerTextColor{0.106f, 0.137f, 0.2f, 1.0f}; // texts of the player's (light) row
    float yDist = -35.0f;                                  // vertical distance between rows, UI pixels
    int prevPlayerPos = 0;                                 // the player's 0-based place at the last refresh

    // Binds row i to the race's bike i (rows without a bike are hidden).
    void SetData();
    // Places and colours from the race order (MissionManager::BikeScores).
    void RefreshList();
    // Makes the five rows from the template (done once, when the ranking wakes).
    void MakeRows();

protected:
    void Awake() override;
    void Update() override;

private:
    glm::vec3 m_templatePos{0.0f};
};
