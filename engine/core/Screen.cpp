/*
 * Stores display size, render resolution and quality level within bounds: sizes are at least 1, so
 * a 0 by 0 window becomes 1 by 1.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetDisplaySize(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    s_renderWidth = std::max(1, width);
    s_renderHeight = std::max(1, height);
    s_fullScreen = fullScreen;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    // Level 7 is stored as 3, and -1 as 0.
    s_level = std::clamp(level, 0, 3);
}

} // namespace engine
