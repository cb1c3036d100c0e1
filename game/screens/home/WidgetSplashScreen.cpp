/*
 * Runs the opening from three sources read each frame: the game manager's progress fills the bar,
 * ShowPercent sets the panel's opacity, and elapsed time fades the logo and the cover. Awake finds
 * the parts and puts the bar at its minimum; Start picks the tip and stamps the time from which
 * the cover's delay is counted.
 */
#include "game/screens/home/WidgetSplashScreen.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/db/CommonDB.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/screens/home/GUILoadingBar.h"

#include <algorithm>

void WidgetSplashScreen::Awake() {
    engine::GameObject& root = gameObject();
    if (engine::GameObject* bar = MenuFind::Child(root, "progress")) {
        progress = bar->GetComponent<GUILoadingBar>();
        if (!progress)
            progress = &bar->AddComponent<GUILoadingBar>();
    }
    lblTipOfTheDay = MenuFind::Get<engine::UILabel>(root, "lblTipOfTheDay");
    BlackBack = MenuFind::Get<engine::UISprite>(root, "BlackBack");
    Logo = MenuFind::Get<engine::UISprite>(root, "Logo");
    MyPanel = MenuFind::Get<engine::UIWidget>(root, "Center Container");
    SetPercent(0.0f);
}

void WidgetSplashScreen::Start() {
    gameObject().SetActive(true);
    if (lblTipOfTheDay && !CommonDB::TipOfTheDays.empty()) {
        const auto n = CommonDB::TipOfTheDays.size();
        // The min below keeps the index valid even if the draw returns its upper bound: with 5
        // tips, a 5 becomes 4.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
        lblTipOfTheDay->text = GUIManager::LangFix(CommonDB::TipOfTheDays[std::min(pick, n - 1)]);
    }
    StartTime = engine::Time::time();
}

void WidgetSplashScreen::SetPercent(float percent) {
    if (progress)
        progress->SetValue(std::clamp(percent, 0.01f, 1.0f));
}

void WidgetSplashScreen::Update() {
    MenuWidget::Update();
    if (GUIManager::Me)
        SetPercent(GUIManager::Me->SplashProgress);
    if (MyPanel)
        MyPanel->alpha = ShowPercent;
    // Scaled by frame time, so at a speed of 2 a full fade lasts half a second at any frame rate.
    // The logo starts at once, the cover only after FadeStart.
    const float fade = FadeSpeed * engine::Time::deltaTime();
    if (Logo)
        Logo->alpha = std::max(Logo->alpha - fade, 0.0f);
    if (BlackBack && engine::Time::time() > StartTime + FadeStart) {
        BlackBack->alpha = std::max(BlackBack->alpha - fade, 0.0f);
        // A faded cover no longer swallows touches.
        if (BlackBack->alpha <= 0.0f)
            BlackBack->gameObject().SetActive(false);
    }
}
