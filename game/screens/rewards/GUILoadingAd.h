// The waiting screen of a rewarded video: it walks through the configured ad systems, each for
// ADSystemDelay seconds of game time, and shows the ad as soon as the system it is trying has
// one ready; when the systems run out (or with ExclusiveAd, after the first) it gives up with
// the "not available" toast. One request shows at most one ad, and while that ad is on screen
// the timers stand still: the showing's own end (reward, close, failure) ends the screen.
#pragma once

#include "game/ads/VideoADManager.h"
#include "game/db/ADSystem.h"
#include "game/menus/MenuWidget.h"

#include <functional>
#include <string>

namespace engine {
class UILabel;
}

class GUILoadingAd : public engine::ComponentT<GUILoadingAd, MenuWidget>, public AdWaitingScreen {
public:
    static inline GUILoadingAd* Me = nullptr;

    int MaxADSystems = 0;
    int CheckedADSystems = 0;
    float ShowTime = 0;          // game time of the latest step
    double ShowTimeUnscaled = 0; // wall-clock time of the latest step
    ADSystem CurAdSystem = ADSystem::None;
    bool showingAd = false;
    AdRequest Request; // the request being served
    bool Active = false;
    engine::UILabel* lblTestMode = nullptr;

    // The "not available" message (the toast; tests record it).
    static inline std::function<void()> OnNotAvailable;

    using MenuWidget::Show; // the menus' own show stays callable beside the ad request's
    void Show(const AdRequest& request) override;
    void Hide() override;
    void CheckADSystems();

    // Builds the screen from its layout under `root` and installs it as the manager's waiting screen.
    static GUILoadingAd* Build(engine::GameObject& root);
    // Registers the builder with the menu screens.
    static void Register();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void GiveUp();
    void ShowEnded(AdOutcome outcome);
};
