// A clickable widget's look and callbacks. The button sits on an object with a widget (its
// hit area); its target (default: the widget of its own object) takes the colour of the
// current state and, when the target is a UISprite and the state's sprite name is not empty,
// that sprite name. The UI camera drives the state: hover (mouse over), pressed (held down
// on it), disabled (isEnabled false; no clicks then).
//
// A click runs the onClick callbacks in order and the click-sound hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

namespace engine {

class UIWidget;

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

class UIButton : public ComponentT<UIButton>,
                 public UIPressHandler,
                 public UIClickHandler,
                 public UIHoverHandler {
public:
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 hoverColor{0.88f, 0.88f, 0.88f, 1.0f};
    glm::vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Name of the click sound handed to ClickSound ("" = the game's default click).
    std::string clickSound;
    std::vector<std::function<void()>> onClick;
    // nullptr: the UIWidget of this object.
    UIWidget* tweenTarget = nullptr;

    // Not Component::SetEnabled: a disabled button stays on screen, greyed, and takes no clicks.
    bool isEnabled() const { return m_enabled; }
    void SetIsEnabled(bool enabled);
    UIButtonState state() const;
    // Writes the state's colour and sprite into the target now (also done every frame).
    void UpdateLook();
    // What a click does (callbacks, sound); the UI camera calls it through OnClick.
    void Click();

    // Called on every click with the button's clickSound and UIKit::SoundVolume; installed
    // by the audio layer. Empty: silence.
    static std::function<void(const std::string& clipName, float volume)> ClickSound;

    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnHover(bool hovered) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    UIWidget* target() const;
    bool m_enabled = true;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace engine
