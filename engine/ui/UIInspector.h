// What a finger could press on screen now, for scripts and tests that drive the interface the
// way a player does: the visible controls of every live UIRoot with their names, texts and
// places, and a press and release at a point as one touch through the UI camera.
//
// A control is a widget whose object has a UIButton, UIInput, UISlider or UIScrollView, or
// another component taking presses or clicks (a button then). It is visible when the UI
// camera's hit test at the centre of its rectangle finds it (or something inside it): not
// covered by a popup or anything else drawn over it, not faded out, not clipped away, on
// the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UIRect.h"

namespace engine {

class InputState;
class UIRoot;
class UIWidget;
class World;

enum class UIControlKind { Button, Input, Slider, Toggle, Scroll };
const char* ToString(UIControlKind kind); // "button", "input", "slider", "toggle", "scroll"

struct UIControlInfo {
    UIWidget* widget = nullptr; // valid until objects change
    UIRoot* root = nullptr;
    std::string name; // the object's name
    std::string path; // object names from the root's child down to it, '/'-separated
    std::string text; // the label shown on or in it (a text field: its shown value), or ""
    UIControlKind kind = UIControlKind::Button;
    bool enabled = true;    // a disabled button is shown greyed and ignores clicks
    std::optional<int> uid; // UIWidget::uid of the widget or the nearest widget above it
    UIRect rect;            // bounds in root virtual pixels, y up
    glm::vec2 centre{0.0f}; // where a tap presses it, root virtual pixels
};

// A label as a reader sees it: shown, with text, not faded, clipped or covered.
struct UITextInfo {
    std::string name; // the label object's name
    std::string path; // as in UIControlInfo
    std::string text; // display form
    std::optional<int> uid;
    UIRect rect;
};

class UIInspector {
public:
    // The visible controls of every live root of `world`, roots in the order they became
    // live, each in drawing order (the top-most last). Lays each root out for its current
    // screen size first, as the UI camera does.
    static std::vector<UIControlInfo> VisibleControls(World& world);

    // The labels a player could read now, in drawing order: active, with text, not faded out,
    // their centre on screen and inside every clipping panel, and not covered by a screen drawn
    // over them (the hit test at their centre lands in the same screen, the root's child they
    // belong to).
    static std::vector<UITextInfo> VisibleTexts(World& world);

    // The object name of the hit target at a point of `root` (virtual pixels), as the UI camera
    // finds it for a press there; "" when nothing takes it.
    static std::string HitName(UIRoot& root, const glm::vec2& virtualPoint);

    // One touch pressed and released at a point of `root` (virtual pixels) within the coming
    // frame: the UI camera presses and clicks whatever its hit test finds there, and the rest
    // of the game sees a finger that touched the screen.
    static void Tap(InputState& input, const UIRoot& root, const glm::vec2& virtualPoint,
                    std::int64_t fingerId = 1);
};

} // namespace engine
