/*
 * Stops game time and blurs the follow camera while the pause screen is enabled. Enabling finds or
 * adds the camera's blur effect, and Update then sets its strength from the show value. Disabling
 * puts the time scale back to 1 and turns the effect off, but leaves it in the camera's list,
 * where the next enable finds it again.
 */
#include "game/hud/WidgetPause.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/flow/GameManager.h"
#include "game/hud/FollowCamera.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionManager.h"

#include <algorithm>
#include <cmath>

void WidgetPause::BlurFor(float showPercent, int& downSampling, float& blurSize) {
    const float b = showPercent * 1.5f;
    // The strength moves in whole steps: p = 0 gives c = 0.1, so 0 and size 0; p = 0.5 gives c =
    // 1.6, so 1 and size 1; p = 1 gives c = 2.1, so 2 and size about 3.36.
    const float c = b >= 0.0f ? 2.0f * (std::min(b, 1.0f) + 0.05f) : 0.1f;
    downSampling = static_cast<int>(std::floor(c));
    blurSize = std::pow(static_cast<float>(downSampling), 1.75f);
}

void WidgetPause::Awake() {
    engine::GameObject& root = gameObject();
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    MenuFind::OnClick(root, "btnResume", [this] { btnResume_Clicked(); });
    MenuFind::OnClick(root, "btnRestart", [this] { btnRestart_Clicked(); });
    MenuFind::OnClick(root, "btnExit", [this] { btnExit_Clicked(); });
}

void WidgetPause::TakeBlur() {
    engine::Camera* camera = FollowCamera::Get();
    if (!camera) {
        // Without a camera the old effect is let go, so Update and OnDisable do not go on changing
        // one that belonged to an earlier camera.
        BlurEffect.reset();
        return;
    }
    // A blur already on the camera is reused; adding one at every pause would stack them up.
    for (const auto& effect : camera->effects)
        if (auto blur = std::dynamic_pointer_cast<engine::BlurEffect>(effect)) {
            BlurEffect = blur;
            return;
        }
    BlurEffect = std::make_shared<engine::BlurEffect>();
    camera->effects.push_back(BlurEffect);
}

void WidgetPause::OnEnable() {
    if (GameManager::IsOnSplashScreen)
        return;
    engine::Time::SetTimeScale(0.0f);
    // The race scene (and its camera) may have changed since the screen last woke.
    TakeBlur();
    if (BlurEffect)
        BlurEffect->enabled = true;
}

void WidgetPause::OnDisable() {
    if (GameManager::IsOnSplashScreen)
        return;
    engine::Time::SetTimeScale(1.0f);
    if (BlurEffect)
        BlurEffect->enabled = false;
}

void WidgetPause::Update() {
    MenuWidget::Update();
    if (MainContainer)
        MainContainer->alpha = ShowPercent;
    if (BlurEffect) {
        int down = 0;
        float size = 0.0f;
        BlurFor(ShowPercent, down, size);
        BlurEffect->iterations = down;
        BlurEffect->spread = size;
    }
}

void WidgetPause::btnResume_Clicked() {
    GUIManager::GoBacK();
}
void WidgetPause::btnRestart_Clicked() {
    MissionManager::RestartMission();
}
void WidgetPause::btnExit_Clicked() {
    GUIManager::GoToSection(SECTION::LoadMission, "MainBase");
}
