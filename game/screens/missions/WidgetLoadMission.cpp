/*
 * Shows a tip, a picture and the load progress, and starts the load named by its argument once the
 * screen has faded in. SetData arms LoadLevel, Update waits for the fade and then calls StartLoad
 * once, and StartLoad picks the garage or a race from the parts in widgetData. Races pass through
 * ParseMissionUid first, and whatever cannot start ends in Fail, which leaves the screen again.
 */
#include "game/screens/missions/WidgetLoadMission.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/screens/missions/ScreenMirror.h"

#include <algorithm>
#include <charconv>

namespace {

// Returns a pointer into the given list, so it holds only as long as the list is unchanged; an
// empty list gives null and the callers keep what they already show.
template <class T> const T* Pick(const std::vector<T>& items) {
    if (items.empty())
        return nullptr;
    const int i = engine::Random::Range(0, static_cast<int>(items.size()));
    // The clamp keeps the index valid even if the random call returns its upper bound.
    return &items[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(items.size()) - 1))];
}

} // namespace

void WidgetLoadMission::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    texMainSplash = MenuFind::Get<engine::UISprite>(root, "texMainSplash");
    lblTipOfTheDay = MenuFind::Get<engine::UILabel>(root, "lblTipOfTheDay");
    // The progress bar fills from the right in Persian; the rest of the screen is centred.
    if (engine::GameObject* panel = MenuFind::Child(root, "Center Container"))
        ScreenMirror::MirrorForReading(*panel);
    barProgress = MenuFind::Get<engine::UIProgressBar>(root, "barProgress");
    lblPercent = MenuFind::Get<engine::UILabel>(root, "lblPercent");
    // The tip is picked once, when the screen wakes; the picture is picked anew in each SetData.
    if (lblTipOfTheDay)
        if (const std::string* tip = Pick(CommonDB::TipOfTheDays))
            lblTipOfTheDay->text = GUIManager::LangFix(*tip);
}

void WidgetLoadMission::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    LoadLevel = true;
    if (texMainSplash)
        if (const std::string* picture = Pick(RaceTextures))
            texMainSplash->spriteName = *picture;
}

std::optional<int> WidgetLoadMission::ParseMissionUid(const std::string& field) {
    // Nine digits reach at most 999999999, which fits an int.
    if (field.empty() || field.size() > 9)
        return std::nullopt;
    int uid = -1;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, uid);
    // from_chars stops at the first character it cannot use, so comparing ptr with end rejects
    // "12a". The sign test also turns away "-0", which would otherwise pass as 0.
    if (ec != std::errc() || ptr != end || field.front() == '-' || field.front() == '+')
        return std::nullopt;
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Missions.size()))
        return std::nullopt;
    return uid;
}

void WidgetLoadMission::Update() {
    FadingWidget::Update();
    if (GUIManager::Me) {
        // LoadMissionPercent runs from 0 to 100 and the bar from 0 to 1. The label cuts the
        // fraction off, so 45.7 shows as "45%".
        const float shown = std::clamp(GUIManager::Me->LoadMissionPercent / 100.0f, 0.0f, 1.0f);
        if (barProgress)
            barProgress->SetValue(shown);
        if (lblPercent)
            lblPercent->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
    }
    // Loading waits until the screen practically covers the view. The flag is cleared before
    // StartLoad, so later frames do not start the load again; after a failure only a new SetData
    // arms it.
    if (LoadLevel && ShowPercent > 0.99f) {
        LoadLevel = false;
        StartLoad();
    }
}

// Logs the technical reason, shows the player only the general error text, and leaves for the
// given section so that the loading screen does not stay up with nothing loading.
void WidgetLoadMission::Fail(SECTION back, const std::string& why) {
    ZorvanDebug::LogError("Loading screen: " + why);
    GUIManager::ShowToast(GUIManager::LangFix(GameDic::tr(Dic::unexpected_error)), 1.0f);
    GUIManager::GoToSection(back, "");
}

void WidgetLoadMission::StartLoad() {
    // The first part names the kind of load and the second the mission UID; missing parts become
    // empty strings, which the checks below turn away.
    const std::string kind = widgetData.empty() ? std::string() : widgetData[0];
    const std::string field = widgetData.size() > 1 ? widgetData[1] : std::string();
    GameManager* manager = GameManager::Me;
    if (kind == "MainBase") {
        // Paced by the ad manager, which also asks for consent before the first ad.
        VideoADManager::ShowInterstitial(CommonDB::IntADMissionCount);
        if (manager)
            manager->LoadMainBase();
        else
            ZorvanDebug::LogError("Loading screen: no game manager to load the garage");
        return;
    }
    if (kind != "Campagin" && kind != "Online") {
        Fail(SECTION::Home, "nothing to load for \"" + kind + "\"");
        return;
    }
    const bool campaign = kind == "Campagin";
    // Chosen before the checks so that each later failure returns the player to the screen the
    // race was picked from.
    const SECTION back = campaign ? SECTION::SelectMission : SECTION::OnlineMission;
    const std::optional<int> uid = ParseMissionUid(field);
    if (!uid) {
        Fail(back, "no mission \"" + field + "\"");
        return;
    }
    if (!manager) {
        Fail(back, "no game manager to load mission " + field);
        return;
    }
    const auto missionKind =
        campaign ? MissionManager::Mission_KIND::Campagin : MissionManager::Mission_KIND::Online;
    // LoadMission reports whether the load began; a refusal must leave this screen, since
    // LoadLevel is already cleared.
    if (!manager->LoadMission(missionKind, *uid)) {
        Fail(back, "mission " + field + " did not start loading");
        return;
    }
    // Only campaign races that really load count towards the next interstitial.
    if (campaign)
        VideoADManager::CountCampaignRace();
}
