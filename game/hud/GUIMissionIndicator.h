// A framing indicator: four marks close in on a frame as Percent goes from 0 (marks IndicFar
// away, the set turned by Rotation degrees) to 1 (marks at the margins around the frame). Pixels
// and degrees.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UISprite;
class UIWidget;
} // namespace engine

class GUIMissionIndicator : public engine::ComponentT<GUIMissionIndicator> {
public:
    engine::UISprite *LeftIndic = nullptr, *RightIndic = nullptr, *BottomIndic = nullptr, *TopIndic = nullptr;
    engine::UIWidget* IndicContainer = nullptr;
    engine::UISprite* Frame = nullptr;
    engine::UIWidget* MyWidget = nullptr;
    int IndicFar = 400;
    int IndicMarginW = 70;
    int IndicMarginH = 70;
    int Rotation = 60;
    int FramHeight = 150;
    int FramWidth = 150;

    // Sets the opening 0..1.
    void SetPercent(float v);
    float Percent() const { return m_percent; }

private:
    void Find();
    float m_percent = 0.0f;
};
