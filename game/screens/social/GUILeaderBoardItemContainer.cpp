/*
 * Takes one leaderboard row through its states. Bind looks up the labels and spinners and writes
 * the place, ShowWaiting blanks the player's labels and turns the spinners on, and Fill writes a
 * player and turns them off. The latter two work on what Bind stored, so Bind comes first;
 * m_filled records which of them ran last.
 */
#include "game/screens/social/GUILeaderBoardItemContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/core/NumberFormat.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/net/LeaderBoardData.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/social/GUIWaiting.h"
#include "game/screens/social/SocialText.h"

#include <string>

namespace {

void Text(engine::UILabel* label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

// Call once per row: Waitings is appended to and not cleared, so a second call would list the same
// spinners twice.
void GUILeaderBoardItemContainer::Bind(int rank) {
    engine::GameObject& row = gameObject();
    Rank = rank;
    lblNo = MenuFind::Get<engine::UILabel>(row, "lblNo");
    lblClientName = MenuFind::Get<engine::UILabel>(row, "lblClientName");
    lblClientScore = MenuFind::Get<engine::UILabel>(row, "lblClientScore");
    lblClientLevel = MenuFind::Get<engine::UILabel>(row, "lblClientLevel");
    if (engine::GameObject* spinners = MenuFind::Child(row, "Waitings"))
        for (std::size_t i = 0; i < spinners->transform().childCount(); ++i) {
            engine::GameObject& spinner = spinners->transform().GetChild(i).gameObject();
            // A spinner that already carries the component keeps it; a second one would add its
            // own turn each frame and double the speed.
            if (!spinner.GetComponent<GUIWaiting>())
                spinner.AddComponent<GUIWaiting>();
            Waitings.push_back(&spinner);
        }
    if (auto* widget = row.GetComponent<engine::UIWidget>())
        widget->uid = rank;
    // The place reads "12." from the left and ".12" from the right.
    const std::string number = NumberFormat::N0(rank);
    Text(lblNo, ScreenMirror::RightToLeft() ? "." + number : number + ".");
}

void GUILeaderBoardItemContainer::ShowWaiting() {
    // Makes a row filled by an earlier answer count as unfilled again, so the leaderboard hides it
    // if the new request fails.
    m_filled = false;
    gameObject().SetActive(true);
    for (engine::UILabel* label : {lblClientName, lblClientScore, lblClientLevel})
        Text(label, "");
    for (engine::GameObject* spinner : Waitings)
        spinner->SetActive(true);
}

void GUILeaderBoardItemContainer::Fill(const LeaderBoardRow& row) {
    m_filled = true;
    gameObject().SetActive(true);
    Text(lblClientName, GUIManager::LangFix(row.Name));
    Text(lblClientScore, NumberFormat::N0(row.Score));
    Text(lblClientLevel, SocialText::Format("leaderboard_level", NumberFormat::N0(row.Level)));
    for (engine::GameObject* spinner : Waitings)
        spinner->SetActive(false);
}
