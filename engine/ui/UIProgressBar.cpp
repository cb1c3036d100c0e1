/*
 * Keeps a clamped value and shows it through a sprite's fill amount or through widget anchors.
 * SetValue stores the value, refreshes the look and then runs the callbacks, so a callback already
 * sees the updated widgets.
 */
#include "engine/ui/UIProgressBar.h"

#include <algorithm>

#include "engine/scene/CloneMap.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void UIProgressBar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == m_value)
        return;
    m_value = v;
    UpdateLook();
    // Iterates over a copy, because a callback may add or remove entries in onChange and that
    // would invalidate the loop's iterators.
    const auto calls = onChange;
    for (const auto& call : calls)
        if (call)
            call(m_value);
}

void UIProgressBar::UpdateLook() {
    const float v = m_value;
    if (foreground) {
        if (auto* s = dynamic_cast<UISprite*>(foreground); s && s->type == UISpriteType::Filled) {
            s->fillAmount = v;
        } else {
            // Writes just the relative anchors along the fill axis. For RightToLeft with v = 0.25
            // the left edge goes to 0.75 and the right to 1, covering the right quarter.
            switch (fillDirection) {
            case UIBarDirection::LeftToRight:
                foreground->leftAnchor.relative = 0.0f;
                foreground->rightAnchor.relative = v;
                break;
            case UIBarDirection::RightToLeft:
                foreground->leftAnchor.relative = 1.0f - v;
                foreground->rightAnchor.relative = 1.0f;
                break;
            case UIBarDirection::BottomToTop:
                foreground->bottomAnchor.relative = 0.0f;
                foreground->topAnchor.relative = v;
                break;
            case UIBarDirection::TopToBottom:
                foreground->bottomAnchor.relative = 1.0f - v;
                foreground->topAnchor.relative = 1.0f;
                break;
            }
        }
    }
    if (thumb) {
        // Both edges on the fill axis get the same relative position, so the thumb moves with the
        // value without stretching.
        switch (fillDirection) {
        case UIBarDirection::LeftToRight:
            thumb->leftAnchor.relative = thumb->rightAnchor.relative = v;
            break;
        case UIBarDirection::RightToLeft:
            thumb->leftAnchor.relative = thumb->rightAnchor.relative = 1.0f - v;
            break;
        case UIBarDirection::BottomToTop:
            thumb->bottomAnchor.relative = thumb->topAnchor.relative = v;
            break;
        case UIBarDirection::TopToBottom:
            thumb->bottomAnchor.relative = thumb->topAnchor.relative = 1.0f - v;
            break;
        }
    }
}

void UIProgressBar::RemapReferences(const CloneMap& map) {
    if (foreground)
        map.Remap(foreground);
    if (thumb)
        map.Remap(thumb);
}

} // namespace engine
