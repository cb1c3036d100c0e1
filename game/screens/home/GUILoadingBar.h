// A loading bar drawn as one of SpriteCount frame sprites, "{SpriteName} ({n})": a value from 0
// to 1 picks frame round(value × (SpriteCount − 1)), halves to even.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class UISprite;
}

class GUILoadingBar : public engine::ComponentT<GUILoadingBar> {
public:
    std::string SpriteName = "Loading";
    int SpriteCount = 5;
    engine::UISprite* sprMain = nullptr; // its sprite, looked up on first use

    float Value() const { return m_value; }
    void SetValue(float v);
    // The frame sprite's name for `v`.
    std::string FrameName(float v) const;

private:
    float m_value = 0.0f;
};
