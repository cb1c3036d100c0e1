/*
 * Turns press, hover and enable changes into flags, derives one state from them and writes its
 * look into the target widget. UpdateLook runs on each event and again every Update, so colours
 * set on the target from elsewhere are overwritten.
 */
#include "engine/ui/UIButton.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {

std::function<void(const std::string&, float)> UIButton::ClickSound;

UIWidget* UIButton::target() const {
    return tweenTarget ? tweenTarget : GetComponent<UIWidget>();
}

void UIButton::SetIsEnabled(bool enabled) {
    m_enabled = enabled;
    // Drops a held press, so that enabling the button again does not show it as pressed.
    if (!enabled)
        m_pressed = false;
    UpdateLook();
}

UIButtonState UIButton::state() const {
    // The order sets the priority: disabled beats pressed, and pressed beats hover.
    if (!m_enabled)
        return UIButtonState::Disabled;
    if (m_pressed)
        return UIButtonState::Pressed;
    if (m_hovered)
        return UIButtonState::Hover;
    return UIButtonState::Normal;
}

void UIButton::UpdateLook() {
    UIWidget* w = target();
    if (!w)
        return;
    const std::string* sprite = &normalSprite;
    switch (state()) {
    case UIButtonState::Normal:
        w->color = defaultColor;
        break;
    case UIButtonState::Hover:
        w->color = hoverColor;
        sprite = &hoverSprite;
        break;
    case UIButtonState::Pressed:
        w->color = pressedColor;
        sprite = &pressedSprite;
        break;
    case UIButtonState::Disabled:
        w->color = disabledColor;
        sprite = &disabledSprite;
        break;
    }
    if (auto* s = dynamic_cast<UISprite*>(w)) {
        // A state without a sprite falls back to the normal one; if that is empty too, the target
        // keeps its sprite.
        if (sprite->empty())
            sprite = &normalSprite;
        if (!sprite->empty())
            s->spriteName = *sprite;
    }
}

void UIButton::Click() {
    if (!m_enabled)
        return;
    if (ClickSound)
        ClickSound(clickSound, UIKit::SoundVolume);
    // Copy: a callback may add or remove callbacks of this button.
    const std::vector<std::function<void()>> calls = onClick;
    for (const auto& call : calls)
        if (call)
            call();
}

void UIButton::OnPress(bool pressed) {
    m_pressed = pressed && m_enabled;
    UpdateLook();
}

void UIButton::OnClick() {
    Click();
}

void UIButton::OnHover(bool hovered) {
    m_hovered = hovered;
    UpdateLook();
}

void UIButton::RemapReferences(const CloneMap& map) {
    if (tweenTarget)
        map.Remap(tweenTarget);
}

void UIButton::Start() {
    // Adopts the target's sprite before UpdateLook below can replace it, giving the other states
    // something to return to.
    if (auto* s = dynamic_cast<UISprite*>(target()); s && normalSprite.empty())
        normalSprite = s->spriteName;
    UpdateLook();
}

void UIButton::Update() {
    UpdateLook();
}

void UIButton::OnDisable() {
    m_pressed = false;
    m_hovered = false;
}

} // namespace engine
