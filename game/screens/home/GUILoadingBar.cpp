/*
 * Picks a numbered sprite for a progress value and sets its name on the sprite component of the
 * same object.
 */
#include "game/screens/home/GUILoadingBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UISprite.h"

#include <cmath>

std::string GUILoadingBar::FrameName(float v) const {
    // With five frames, 0.6 gives 2.4 and so frame 2.
    const int frame = static_cast<int>(std::nearbyint(v * static_cast<float>(SpriteCount - 1)));
    return SpriteName + " (" + std::to_string(frame) + ")";
}

void GUILoadingBar::SetValue(float v) {
    m_value = v;
    if (!sprMain)
        sprMain = gameObject().GetComponent<engine::UISprite>();
    if (sprMain)
        sprMain->spriteName = FrameName(v);
}
