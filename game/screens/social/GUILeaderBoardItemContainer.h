// One row of the leaderboard: rank, name, level and trophies, with its spinners shown until the
// row is filled.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
class UILabel;
} // namespace engine

struct LeaderBoardRow;

class GUILeaderBoardItemContainer : public engine::ComponentT<GUILeaderBoardItemContainer> {
public:
    engine::UILabel *lblNo = nullptr, *lblClientName = nullptr, *lblClientScore = nullptr,
                    *lblClientLevel = nullptr;
    std::vector<engine::GameObject*> Waitings;
    int Rank = 0; // 1-based place in the list

    // Finds the row's parts; `rank` is its place.
    void Bind(int rank);
    // Empty labels and turning spinners: the answer is on its way.
    void ShowWaiting();
    void Fill(const LeaderBoardRow& row);
    bool Filled() const { return m_filled; }

private:
    bool m_filled = false;
};
