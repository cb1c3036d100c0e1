// A scroll bar: a progress bar whose foreground is a thumb of relative length barSize that
// slides along the bar by value (0 = start, 1 = end). A scroll view writes both.
#pragma once

#include "engine/ui/UIProgressBar.h"

namespace engine {

class UIScrollBar : public ComponentT<UIScrollBar, UIProgressBar> {
public:
    float barSize = 0.25f; // 0..1 of the bar's length

    void UpdateLook() override;
};

} // namespace engine
