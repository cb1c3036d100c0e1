/*
 * Fills one carousel card from a mission UID and starts that mission when pressed. Initialize
 * leaves the card in one of three states: unused and inactive, active with its mission
 * unavailable, or active with the mission's own data. MissionUID and Unlocked record the outcome,
 * and the click handler relies on them instead of asking MissionLists again. FindParts has to run
 * first, as parts still null are skipped.
 */
#include "game/screens/missions/GUIMissionSecondScrollItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/screens/missions/GUIStars.h"
#include "game/screens/missions/MissionLists.h"

#include <algorithm>

void GUIMissionSecondScrollItem::FindParts() {
    engine::GameObject& root = gameObject();
    SprFade = MenuFind::Get<engine::UISprite>(root, "SprFade");
    SprMission = MenuFind::Get<engine::UISprite>(root, "SprMission");
    LblMissionName = MenuFind::Get<engine::UILabel>(root, "LblMissionName");
    LblBestTime = MenuFind::Get<engine::UILabel>(root, "LblBestTime");
    SprLock = MenuFind::Get<engine::UISprite>(root, "SprLock");
    if (engine::GameObject* stars = MenuFind::Child(root, "Stars")) {
        Stars = stars->GetComponent<GUIStars>();
        if (!Stars)
            Stars = &stars->AddComponent<GUIStars>();
        Stars->FindStars();
    }
}

void GUIMissionSecondScrollItem::SetFade(float fade) {
    // The raw value is kept and only the sprite is clamped: after SetFade(1.4) Fade() returns 1.4
    // while the alpha is 1.
    m_fade = fade;
    if (SprFade)
        SprFade->alpha = std::clamp(fade, 0.0f, 1.0f);
}

bool GUIMissionSecondScrollItem::InUse() const {
    return MissionUID >= 0 && gameObject().activeSelf();
}

void GUIMissionSecondScrollItem::Initialize(int missionUID) {
    auto* widget = GetComponent<engine::UIWidget>();
    // The UID indexes the mission table below, so one past the end counts as unused too: with 40
    // missions, 39 is the last valid UID.
    if (missionUID < 0 || missionUID >= static_cast<int>(CommonDB::Missions.size())) {
        // An unused slot: nothing to show and nothing to start.
        MissionUID = -1;
        Unlocked = false;
        if (widget)
            widget->uid.reset();
        gameObject().SetActive(false);
        return;
    }
    MissionUID = missionUID;
    if (widget)
        widget->uid = missionUID;
    gameObject().SetActive(true);
    SetFade(1.0f);
    const CommonDB::MissionData& mission = CommonDB::Missions[static_cast<std::size_t>(missionUID)];
    // Without a game manager, every mission counts as unavailable.
    const bool available = GameManager::Me && GameManager::Me->IsModelAvailable(CHECK4::Missions, missionUID);
    // The card stays active and keeps its MissionUID here, so a press still gets the locked
    // message instead of being ignored.
    if (!available) {
        if (LblMissionName)
            LblMissionName->text = GUIManager::LangFix(GameDic::tr(Dic::upgrade_needed));
        if (SprMission)
            SprMission->spriteName = "Mission (-1)";
        if (LblBestTime)
            LblBestTime->text = "--:--:--";
        Unlocked = false;
        if (Stars)
            Stars->SetStar(0);
        if (SprLock)
            SprLock->gameObject().SetActive(true);
        return;
    }
    if (LblMissionName)
        LblMissionName->text = GUIManager::LangFix(mission.Name);
    const float best = MissionLists::BestTime(missionUID);
    // Anything above 1000 stands for no time yet: 1000 itself is still printed, 1000.5 shows
    // dashes.
    if (LblBestTime)
        LblBestTime->text = best > 1000.0f ? "--:--:--" : GUIManager::TimeToMsecString(best);
    if (SprMission)
        SprMission->spriteName = "Mission (" + std::to_string(mission.SceneNo) + ")";
    Unlocked = MissionLists::Unlocked(missionUID);
    if (Stars)
        Stars->SetStar(MissionLists::Stars(missionUID));
    if (SprLock)
        SprLock->gameObject().SetActive(!Unlocked);
}

void GUIMissionSecondScrollItem::btnStartMission_Clicked() {
    if (!InUse())
        return;
    if (!Unlocked) {
        GUIManager::ShowToast(GUIManager::LangFix(GameDic::tr(Dic::locked_mission)), 1.0f);
        return;
    }
    // The mission travels as text behind a semicolon, so UID 12 is sent as "Campagin;12".
    GUIManager::GoToSection(SECTION::LoadMission, "Campagin;" + std::to_string(MissionUID));
    ZorvanAnalytics::SetTag("current_mission", MissionUID);
}
