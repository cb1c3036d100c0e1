/*
 * Fetches the top list and shows it in rows made once in Awake. SetData and the retry button both
 * lead to Request, which puts the rows into waiting and sends a numbered request. The answer
 * reaches OnAnswer, which parses it and calls UpdateGUIInfo, or falls back to ShowRetry.
 * TopPlayersOverall links these steps: it is empty until an answer was read, and UpdateGUIInfo
 * leaves the rows alone while it is.
 */
#include "game/screens/social/WidgetLeaderBoard.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIScrollBar.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/core/NumberFormat.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/social/GUILeaderBoardItemContainer.h"
#include "game/screens/social/GUIWaiting.h"
#include "game/screens/social/SocialText.h"

#include <stdexcept>

namespace {

void Text(engine::UILabel* label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

void WidgetLeaderBoard::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    SampleLeaderBoardItem = MenuFind::Child(root, "SampleLeaderBoardItem");
    lblMyName = MenuFind::Get<engine::UILabel>(root, "lblMyName");
    lblMyScore = MenuFind::Get<engine::UILabel>(root, "lblMyScore");
    lblMyRank = MenuFind::Get<engine::UILabel>(root, "lblMyRank");
    lblMyLevel = MenuFind::Get<engine::UILabel>(root, "lblMyLevel");
    scrlLeaderBoard = MenuFind::Get<engine::UIScrollBar>(root, "scrlLeaderBoard");
    objRetry = MenuFind::Child(root, "objRetry");
    MenuFind::OnClick(root, "btnRetry", [this] { btnRetry_Clicked(); });
    if (engine::GameObject* mine = MenuFind::Child(root, "objMyRow"))
        ScreenMirror::MirrorForReading(*mine);
    if (SampleLeaderBoardItem) {
        ScreenMirror::MirrorForReading(*SampleLeaderBoardItem);
        // The index starts at 0 and places start at 1, hence i + 1. Rows are stored in the order
        // they are made, and UpdateGUIInfo relies on it when it puts answer row k into
        // TopPlayers[k].
        engine::UIRows::Make(*SampleLeaderBoardItem, MaxTopPlayerCnt,
                             {0.0f, -static_cast<float>(ItemDistant), 0.0f},
                             [this](engine::GameObject& row, int i) {
                                 auto& item = row.AddComponent<GUILeaderBoardItemContainer>();
                                 item.Bind(i + 1);
                                 TopPlayers.push_back(&item);
                             });
    }
    Text(lblMyScore, "-");
    Text(lblMyRank, "-");
}

void WidgetLeaderBoard::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    MyType = Type::Overall;
    GameClient* client = GameManager::Client.get();
    Text(lblMyName, client ? GUIManager::LangFix(client->name) : std::string());
    if (scrlLeaderBoard)
        scrlLeaderBoard->SetValue(0.0f);
    Request();
}

void WidgetLeaderBoard::Request() {
    // The old list is dropped first; otherwise a call of UpdateGUIInfo during the wait would fill
    // the rows with it and stop their spinners.
    TopPlayersOverall.reset();
    MyRank = 0;
    Text(lblMyRank, "-");
    if (objRetry)
        objRetry->SetActive(false);
    for (GUILeaderBoardItemContainer* row : TopPlayers)
        row->ShowWaiting();
    // Reopening the popup while request 1 is on its way makes m_request 2, so the answer carrying
    // 1 fails the comparison below. The number advances even when the server is disabled, which
    // also shuts out an answer still under way.
    const int request = ++m_request;
    if (!ServerManager::ServerEnabled) {
        // Without a server the request would wait for ever: say so at once.
        m_waiting = false;
        ShowRetry();
        return;
    }
    m_waiting = true;
    // m_self dies with the widget, so after that lock() yields null and the callback does nothing.
    // Capturing this alone would leave a dangling pointer if the popup were destroyed during a
    // request.
    std::weak_ptr<WidgetLeaderBoard*> self = m_self;
    PacketManager::LeaderBoard(0, [self, request](const std::optional<std::string>& answer) {
        if (const auto me = self.lock(); me && (*me)->m_request == request)
            (*me)->OnAnswer(answer);
    });
}

void WidgetLeaderBoard::OnAnswer(const std::optional<std::string>& answer) {
    m_waiting = false;
    if (!answer) {
        ShowRetry(); // the queue shows the no-connection panel
        return;
    }
    ZorvanDebug::Log("LeaderBoard: " + *answer);
    // TopPlayersOverall is assigned last, so when parsing throws it stays empty and the rows are
    // still unfilled, which is what ShowRetry needs to hide them.
    try {
        LeaderBoardAnswer parsed = LeaderBoardData::Parse(*answer, static_cast<std::size_t>(MaxTopPlayerCnt));
        if (parsed.Dropped > 0)
            ZorvanDebug::LogWarning("LeaderBoard: " + std::to_string(parsed.Dropped) +
                                    " malformed rows left out");
        MyRank = parsed.MyRank;
        TopPlayersOverall = std::move(parsed);
    } catch (const std::exception& e) {
        ZorvanDebug::LogWarning(std::string("LeaderBoard answer unreadable: ") + e.what());
        ShowRetry();
        return;
    }
    MyType = Type::Overall;
    UpdateGUIInfo();
}

// Request marks the rows as unfilled before a failure can arrive here, so a failed retry hides the
// whole list, including players shown earlier.
void WidgetLeaderBoard::ShowRetry() {
    if (objRetry)
        objRetry->SetActive(true);
    // Rows without a player would spin for ever.
    for (GUILeaderBoardItemContainer* row : TopPlayers)
        if (!row->Filled())
            row->gameObject().SetActive(false);
}

void WidgetLeaderBoard::btnRetry_Clicked() {
    Request();
}

void WidgetLeaderBoard::UpdateGUIInfo() {
    GameClient* client = GameManager::Client.get();
    // The player's own score and level come from the local profile, not from the answer, so they
    // can be shown while the list is still on its way.
    MyScore = client ? client->trophy.Get() : 0;
    Text(lblMyScore, NumberFormat::N0(MyScore));
    Text(lblMyLevel,
         SocialText::Format("leaderboard_level", NumberFormat::N0(CommonDB::ScoreToLevel(MyScore))));
    if (!TopPlayersOverall)
        return; // no answer yet: the spinners stay
    // A rank of 0 or less means no place and shows a dash; 0 is also what Request sets.
    Text(lblMyRank, MyRank > 0 ? NumberFormat::N0(static_cast<double>(MyRank)) : std::string("-"));
    const std::vector<LeaderBoardRow>& rows = TopPlayersOverall->Rows;
    // With 100 rows made and 30 in the answer, indexes 0 to 29 are filled and 30 to 99 hidden.
    for (std::size_t k = 0; k < TopPlayers.size(); ++k) {
        if (k < rows.size())
            TopPlayers[k]->Fill(rows[k]);
        else
            TopPlayers[k]->gameObject().SetActive(false);
    }
}
