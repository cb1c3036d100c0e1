// The start-up splash: a tip of the day, the loading bar driven by the start-up's progress (the
// game manager's combined figure), and an opening in which the logo fades out and then the black
// cover fades off the screen.
#pragma once

#include "game/menus/MenuWidget.h"

class GUILoadingBar;
namespace engine {
class UILabel;
class UISprite;
class UIWidget;
} // namespace engine

class WidgetSplashScreen : public engine::ComponentT<WidgetSplashScreen, MenuWidget> {
public:
    GUILoadingBar* progress = nullptr;
    engine::UILabel* lblTipOfTheDay = nullptr;
    engine::UISprite* BlackBack = nullptr;
    engine::UISprite* Logo = nullptr;
    float FadeStart = 0.5f; // seconds before the cover starts to fade
    float FadeSpeed = 2.0f; // alpha per second
    engine::UIWidget* MyPanel = nullptr;
    double StartTime = 1000;

    // The loading progress, 0..1; shown clamped to 0.01..1 so that the bar is never empty and
    // never past its last frame.
    void SetPercent(float percent);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
