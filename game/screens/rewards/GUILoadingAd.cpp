/*
 * Keeps the player waiting while a rewarded ad loads, then hands over to the ad manager. Show
 * stores the request and starts on the first configured system; Update polls on each tick, moving
 * on through CheckADSystems or ending through GiveUp. Once an ad is up, ShowEnded receives its
 * outcome. Active alone means waiting, Active with showingAd means an ad is on screen, and Hide
 * clears both.
 */
#include "game/screens/rewards/GUILoadingAd.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UILabel.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"

void GUILoadingAd::Awake() {
    Me = this;
    VideoADManager::WaitingScreen = this;
}

// A newer screen may have taken over these pointers, so each is cleared only while it still points
// here.
void GUILoadingAd::OnDestroy() {
    if (Me == this)
        Me = nullptr;
    if (VideoADManager::WaitingScreen == this)
        VideoADManager::WaitingScreen = nullptr;
}

GUILoadingAd* GUILoadingAd::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("loadingad", root);
    auto& screen = object.AddComponent<GUILoadingAd>();
    screen.lblTestMode = MenuFind::Get<engine::UILabel>(object, "lblTestMode");
    return &screen;
}

void GUILoadingAd::Register() {
    MenuScreens::SetOverlay("Loading Ad",
                            [](engine::GameObject& root) -> MenuWidget* { return Build(root); });
}

void GUILoadingAd::Show(const AdRequest& request) {
    if (Active && showingAd) {
        ZorvanDebug::LogWarning("A video request while an ad shows is ignored");
        return;
    }
    // A request that arrives during the wait replaces the earlier one and restarts the walk from
    // the first system.
    Request = request;
    showingAd = false;
    // Must be set before GiveUp can run below, since Hide does nothing on an inactive screen.
    Active = true;
    gameObject().SetActive(true);
    MenuWidget::Show(0.0f, "");
    if (lblTestMode)
        lblTestMode->text = VideoADManager::TestModeLabel() ? "TEST ADS" : "";
    CheckedADSystems = 0;
    MaxADSystems = static_cast<int>(CommonDB::ADSystems.size());
    if (MaxADSystems == 0) {
        // Nothing to try: say so at once.
        GiveUp();
        return;
    }
    CheckADSystems();
}

void GUILoadingAd::Hide() {
    if (!Active)
        return;
    Active = false;
    showingAd = false;
    MenuWidget::Hide();
}

void GUILoadingAd::GiveUp() {
    if (OnNotAvailable)
        OnNotAvailable();
    else
        GUIManager::ShowToast(GameDic::tr(Dic::ad_not_available), 1.0f);
    Hide();
}

void GUILoadingAd::CheckADSystems() {
    ShowTime = static_cast<float>(engine::Time::time());
    ShowTimeUnscaled = engine::Time::unscaledTime();
    CurAdSystem = CommonDB::ADSystems[static_cast<std::size_t>(CheckedADSystems)];
    // From here on this is both the number of systems tried and the index of the next one.
    ++CheckedADSystems;
    ZorvanDebug::Log(std::string("Checking ad system ") + std::string(ADSystemName(CurAdSystem)),
                     DebugMODE::DefaultDebug);
    VideoADManager::ReloadALLSystems();
}

void GUILoadingAd::ShowEnded(AdOutcome outcome) {
    if (!Active)
        return; // the reward already closed the screen
    if (outcome == AdOutcome::Failed)
        GiveUp();
    else
        Hide();
}

void GUILoadingAd::Update() {
    MenuWidget::Update();
    if (!Active || showingAd)
        return; // the showing's end closes the screen
    // The time-out is tested before readiness. With two systems and a delay of 4 s, the second
    // starts just after 4 s and the screen gives up just after 8 s.
    if (static_cast<float>(engine::Time::time()) - ShowTime > CommonDB::ADSystemDelay) {
        if (CheckedADSystems >= MaxADSystems || CommonDB::ExclusiveAd) {
            GiveUp();
            return;
        }
        CheckADSystems();
    }
    VideoADManager* manager = VideoADManager::Me;
    if (!manager) {
        Hide();
        return;
    }
    if (CurAdSystem == ADSystem::Mediation && manager->IsRewardAdReady()) {
        // Raised before the call, so that an outcome arriving inside it can still lower the flag
        // through Hide. A refused showing lowers it too, and the next tick tries again.
        showingAd = true;
        if (!manager->ShowRewardAd(Request, [this](AdOutcome outcome) { ShowEnded(outcome); }))
            showingAd = false;
    }
}
