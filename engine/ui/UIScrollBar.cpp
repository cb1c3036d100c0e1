/*
 * Expresses the thumb's place as relative anchors of the foreground, leaving the absolute offsets
 * alone, so it follows a bar of whatever size.
 */
#include "engine/ui/UIScrollBar.h"

#include <algorithm>

#include "engine/ui/UIWidget.h"

namespace engine {

void UIScrollBar::UpdateLook() {
    if (!foreground)
        return;
    const float size = std::clamp(barSize, 0.0f, 1.0f);
    // The thumb travels only over the length it leaves free: with barSize 0.25 a value of 0.5
    // gives 0.375 to 0.625, and 1 gives 0.75 to 1.
    const float start = m_value * (1.0f - size), end = start + size;
    switch (fillDirection) {
    case UIBarDirection::LeftToRight:
        foreground->leftAnchor.relative = start;
        foreground->rightAnchor.relative = end;
        break;
    case UIBarDirection::RightToLeft:
        foreground->leftAnchor.relative = 1.0f - end;
        foreground->rightAnchor.relative = 1.0f - start;
        break;
    case UIBarDirection::BottomToTop:
        foreground->bottomAnchor.relative = start;
        foreground->topAnchor.relative = end;
        break;
    case UIBarDirection::TopToBottom:
        foreground->bottomAnchor.relative = 1.0f - end;
        foreground->topAnchor.relative = 1.0f - start;
        break;
    }
}

} // namespace engine
