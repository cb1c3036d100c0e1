// The leaderboard popup: the server's top hundred players (rank, name, level, trophies) and the
// player's own row. Every opening asks the server once; until the answer the rows show their
// spinners. Rows past the list are hidden, and a failed or unreadable answer offers a retry
// instead of spinning for ever. An answer that arrives after the popup was opened again (or
// destroyed) is dropped.
#pragma once

#include "game/menus/FadingWidget.h"
#include "game/net/LeaderBoardData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UIScrollBar;
} // namespace engine

class GUILeaderBoardItemContainer;

class WidgetLeaderBoard : public engine::ComponentT<WidgetLeaderBoard, FadingWidget> {
public:
    enum class Type { Overall = 0, Online = 1 };

    engine::GameObject* SampleLeaderBoardItem = nullptr;
    engine::UILabel *lblMyName = nullptr, *lblMyScore = nullptr, *lblMyRank = nullptr, *lblMyLevel = nullptr;
    engine::UIScrollBar* scrlLeaderBoard = nullptr;
    engine::GameObject* objRetry = nullptr; // no answer: the message and the retry button
    int ItemDistant = 52;
    Type MyType = Type::Overall;
    int MyScore = 0;
    long long MyRank = 0;
    int MaxTopPlayerCnt = 100;
    std::vector<GUILeaderBoardItemContainer*> TopPlayers;
    std::optional<LeaderBoardAnswer> TopPlayersOverall; // none until an answer was read

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    // The request's completion (null after a failure).
    void OnAnswer(const std::optional<std::string>& answer);
    void btnRetry_Clicked();
    // A request is on its way.
    bool Waiting() const { return m_waiting; }

protected:
    void Awake() override;

private:
    void Request();
    void ShowRetry();
    bool m_waiting = false;
    int m_request = 0; // the request whose answer counts
    std::shared_ptr<WidgetLeaderBoard*> m_self = std::make_shared<WidgetLeaderBoard*>(this);
};
