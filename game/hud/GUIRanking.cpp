/*
 * Keeps five ranking rows in step with the race order. MakeRows clones them from a template,
 * SetData binds them to bikes, and RefreshList looks up each bound bike's place and sets the row's
 * wanted offset, number and colour. RefreshList does not move rows itself: it writes DesY, and
 * Update eases the rows towards it frame by frame. SetData has to run before RefreshList has an
 * effect, since rows without a bike are skipped.
 */
#include "game/hud/GUIRanking.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/hud/GUIBonusMessage.h"
#include "game/hud/GUIRankingItem.h"
#include "game/hud/HudMath.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

namespace {

// The index in BikeScores is the 0-based place; -1 means the bike is not listed, and callers then
// leave the row as it was.
int PlaceOf(const MissionManager& mission, const Bike* bike) {
    for (std::size_t j = 0; j < mission.BikeScores.size(); ++j)
        if (mission.BikeScores[j].MyBike == bike)
            return static_cast<int>(j);
    return -1;
}

} // namespace

void GUIRanking::Awake() {
    if (!SampleRankingItem)
        if (engine::GameObject* sample = MenuFind::Child(gameObject(), "Ranking Item"))
            SampleRankingItem = sample->GetComponent<GUIRankingItem>();
    MakeRows();
}

void GUIRanking::MakeRows() {
    if (!SampleRankingItem || RankingItems[0])
        return;
    engine::GameObject& sample = SampleRankingItem->gameObject();
    // The template is active while it is copied and hidden afterwards. The loop uses a copy's
    // sprite and labels straight away, so GUIRankingItem::Awake must have found them by then.
    sample.SetActive(true);
    m_templatePos = sample.transform().localPosition();
    engine::GameObject* parent =
        sample.transform().parent() ? &sample.transform().parent()->gameObject() : &gameObject();
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& copy = world().Instantiate(sample, parent);
        copy.SetName("Ranking Row " + std::to_string(i));
        auto* row = copy.GetComponent<GUIRankingItem>();
        // Rows start in reverse order: with yDist = -35, row 0 (the player) begins at -140, the
        // bottom, and row 4 at 0.
        row->DesY = yDist * static_cast<float>(4 - i);
        copy.transform().SetLocalPosition(m_templatePos + glm::vec3(0.0f, row->DesY, 0.0f));
        if (row->sprFlash) {
            row->sprFlash->spriteName = GameDic::tr(i == 0 ? Dic::spr_player : Dic::spr_opp);
            if (i == 0) {
                row->sprFlash->color = glm::vec4(1.0f);
                // The player's row is light: its texts are dark.
                for (engine::UILabel* label : {row->lblName, row->lblScore})
                    if (label)
                        label->color = PlayerTextColor;
            }
        }
        RankingItems[static_cast<std::size_t>(i)] = row;
    }
    sample.SetActive(false);
}

void GUIRanking::SetData() {
    const MissionManager* mission = MissionManager::Me;
    for (std::size_t i = 0; i < RankingItems.size(); ++i) {
        GUIRankingItem* row = RankingItems[i];
        if (!row)
            continue;
        // Without a mission, or past the end of its bike list, the row gets a null bike and is
        // hidden.
        Bike* bike = mission && i < mission->Bikes.size() ? mission->Bikes[i] : nullptr;
        row->MyBike = bike;
        // Races with fewer than five bikes leave the spare rows hidden.
        row->gameObject().SetActive(bike != nullptr);
        // Every name is made ready for display: the riders' names come translated from the
        // database, so in Persian they need the right-to-left fix as much as the player's.
        if (bike && row->lblName)
            row->lblName->text = GUIManager::LangFix(bike->Name);
    }
}

void GUIRanking::RefreshList() {
    const MissionManager* mission = MissionManager::Me;
    if (!mission)
        return;
    // If the player is not in the scores, the other rows are coloured against the last known
    // place.
    int q = prevPlayerPos;
    if (GUIRankingItem* player = RankingItems[0]; player && player->MyBike) {
        const int j = PlaceOf(*mission, player->MyBike);
        if (j >= 0) {
            player->DesY = yDist * static_cast<float>(j);
            if (player->lblScore)
                player->lblScore->text = MenuText::N0(j + 1);
            // The banner needs a change into first place. As prevPlayerPos starts at 0, a player
            // who leads at the first refresh gets none.
            if (j == 0 && prevPlayerPos != 0)
                GUIBonusMessage::ShowMessage(GUIManager::LangFix(GameDic::tr(Dic::first_place)));
            prevPlayerPos = j;
            q = j;
        }
    }
    for (std::size_t i = 1; i < RankingItems.size(); ++i) {
        GUIRankingItem* row = RankingItems[i];
        if (!row || !row->MyBike)
            continue;
        const int j = PlaceOf(*mission, row->MyBike);
        if (j < 0)
            continue;
        row->DesY = yDist * static_cast<float>(j);
        if (row->lblScore)
            row->lblScore->text = MenuText::N0(j + 1);
        // Places grow towards the back: with the player at index 2, a bike at 3 is green and one
        // at 1 is red.
        if (row->sprFlash)
            row->sprFlash->color = j > q ? colRankGreen : colRankRed;
    }
}

void GUIRanking::Update() {
    // The step is a share of the remaining gap: 10% at a frame time of 0.02 s. The clamp makes
    // frames of 0.2 s or longer land on the target instead of overshooting it.
    const float k = HudMath::Clamp01(5.0f * engine::Time::deltaTime());
    for (GUIRankingItem* row : RankingItems) {
        if (!row)
            continue;
        engine::Transform& t = row->transform();
        const glm::vec3 target = m_templatePos + glm::vec3(0.0f, row->DesY, 0.0f);
        t.SetLocalPosition(t.localPosition() + k * (target - t.localPosition()));
    }
}
