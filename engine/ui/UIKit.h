// Entry points of the UI kit that are not tied to one widget: the unscaled clock, the global
// sound volume, the per-frame update, enumeration of the world's widgets and projection of
// 3D points for tags that follow objects on screen.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class InputState;
class UIButton;
class UILabel;
class UISprite;
class World;

class UIKit {
public:
    // Seconds of real time (unaffected by the time scale) since start, and of the last frame.
    static double RealTime();
    static float RealDeltaTime();

    // Volume 0..1 of the kit's own sounds (button clicks); handed to UIButton::ClickSound.
    static float SoundVolume;

    // Once a frame, in the UI step of the main loop: lays out every UIRoot for a screen of
    // width x height pixels, lets every live UICamera route the input, then the selected
    // text field takes the typed text. Tweens, buttons and scroll views animate in their
    // own Update (unscaled time).
    static void Update(World& world, const InputState& input, int screenWidth, int screenHeight);

    // Text typed this frame (UTF-8, from the platform's text-input events); the selected
    // UIInput takes it in Update. Text fed while no field is selected is dropped.
    static void FeedText(const std::string& utf8);
    // Takes (and clears) the text fed since the last call.
    static std::string TakeText();
    // A text field is selected: the window should have the platform's text input on.
    static bool WantsTextInput();

    // Every label, sprite and button of the world's loaded scenes, inactive objects included
    // (creation order).
    static std::vector<UILabel*> AllLabels(World& world);
    static std::vector<UISprite*> AllSprites(World& world);
    static std::vector<UIButton*> AllButtons(World& world);

    // A world point seen by `camera`: x, y in pixels of its viewport from the bottom-left,
    // z the distance in front of the camera in metres (negative behind it).
    static glm::vec3 WorldToScreen(const Camera& camera, const glm::vec3& worldPoint);

    // An angle in radians wrapped into -pi..pi.
    static float WrapAngle(float radians);
};

} // namespace engine
