/*
 * Drives the UI once per frame and buffers typed text between the platform's events and the
 * selected field. FeedText appends to one shared string while a field is selected, and TakeText
 * hands that string over and leaves it empty. The rest forwards to the clock, the world or the
 * camera.
 */
#include "engine/ui/UIKit.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace engine {

float UIKit::SoundVolume = 1.0f;

namespace {
std::string g_typed;
}

double UIKit::RealTime() {
    return Time::unscaledTime();
}

float UIKit::RealDeltaTime() {
    return Time::unscaledDeltaTime();
}

void UIKit::Update(World& world, const InputState& input, int screenWidth, int screenHeight) {
    for (UIRoot* root : UIRoot::All(world))
        root->SetScreenSize(screenWidth, screenHeight);
    // The roots must have this frame's screen size before the cameras route input.
    for (UICamera* camera : UICamera::All(world))
        camera->Process(input, screenWidth, screenHeight);
    UIInput::ProcessKeyboard(input);
}

void UIKit::FeedText(const std::string& utf8) {
    if (UIInput::Selected())
        g_typed += utf8;
}

std::string UIKit::TakeText() {
    std::string out;
    out.swap(g_typed);
    return out;
}

bool UIKit::WantsTextInput() {
    return UIInput::Selected() != nullptr;
}

std::vector<UILabel*> UIKit::AllLabels(World& world) {
    return world.FindObjectsOfType<UILabel>(true);
}

std::vector<UISprite*> UIKit::AllSprites(World& world) {
    return world.FindObjectsOfType<UISprite>(true);
}

std::vector<UIButton*> UIKit::AllButtons(World& world) {
    return world.FindObjectsOfType<UIButton>(true);
}

glm::vec3 UIKit::WorldToScreen(const Camera& camera, const glm::vec3& worldPoint) {
    return camera.WorldToScreenPoint(worldPoint);
}

float UIKit::WrapAngle(float radians) {
    constexpr float kPi = 3.14159265358979f;
    float a = std::fmod(radians + kPi, 2.0f * kPi);
    // fmod keeps the sign of its first argument: -3pi/2 gives -pi/2 here, is raised to 3pi/2 and
    // returns as pi/2. An input of pi comes back as -pi.
    if (a < 0.0f)
        a += 2.0f * kPi;
    return a - kPi;
}

} // namespace engine
