/*
 * Runs the boot screen on game time. Start settles the frame rate and render size, then Update
 * fades the panel in and, once LoadDelay has passed, requests the scene "GUI". The operation kept
 * in op marks that the request has been made.
 */
#include "game/flow/Loading.h"

#include "engine/core/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>

// The level only caps the height and never raises it: a 1080 screen gives 480, 720 or 1080, while
// a 400 screen stays at 400 on every level.
int Loading::RenderHeight(int graphics, int screenHeight) {
    switch (graphics) {
    case 0:
        return std::min(screenHeight, 480);
    case 1:
    case 2:
        return std::min(screenHeight, 720);
    default:
        return screenHeight;
    }
}

void Loading::Start() {
    engine::Screen::neverSleep = true;
    engine::Application::targetFrameRate = 60;
    MainPanelAlpha = 0.0f;
    LoadingRingAlpha = 0.0f;
    LoadingRingVisible = false;
    // The first run stores the default, so later reads of the key find a value.
    if (!engine::Prefs::HasKey("Graphics"))
        engine::Prefs::SetInt("Graphics", 2);
    const int height = RenderHeight(engine::Prefs::GetInt("Graphics", 2), engine::Screen::height());
    // The width keeps the screen's aspect ratio, rounded down: height 720 on a 2400x1080 screen
    // gives 1600. The product is taken in 64 bits so that it cannot overflow an int.
    const int width =
        static_cast<int>(static_cast<long long>(height) * engine::Screen::width() / engine::Screen::height());
    engine::Screen::SetResolution(width, height, true);
    for (engine::GameObject* object : DontDestroyOnExit)
        world().DontDestroyOnLoad(object);
}

void Loading::Update() {
    const double t = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    if (t > FadeStart)
        MainPanelAlpha = std::min(1.0f, MainPanelAlpha + FadeSpeed * dt);
    if (t > AudioDelay && !AudioPlayed)
        AudioPlayed = true; // the boot jingle plays once
    if (op && !op->isDone())
        LoadingRingAlpha = std::min(1.0f, MainPanelAlpha + FadeSpeed * dt);
    // Without the test of op, a new load would start on every later frame.
    if (t > LoadDelay && !op) {
        LoadingRingVisible = true;
        op = world().scenes().LoadSceneAsync("GUI", engine::LoadSceneMode::Single);
    }
}
