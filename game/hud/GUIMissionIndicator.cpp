/*
 * Poses a framing mark from one number. SetPercent stores the value, has Find look up parts that
 * are still null, then derives opacity, mark offsets, frame height and container turn from it.
 * Nothing moves by itself here: an opening animation needs repeated calls with new values.
 */
#include "game/hud/GUIMissionIndicator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/hud/HudMath.h"
#include "game/menus/MenuFind.h"

void GUIMissionIndicator::Find() {
    engine::GameObject& root = gameObject();
    // Pointers that are already set are kept, so later calls search just for what is missing.
    if (!MyWidget)
        MyWidget = GetComponent<engine::UIWidget>();
    if (!LeftIndic)
        LeftIndic = MenuFind::Get<engine::UISprite>(root, "LeftIndic");
    if (!RightIndic)
        RightIndic = MenuFind::Get<engine::UISprite>(root, "RightIndic");
    if (!BottomIndic)
        BottomIndic = MenuFind::Get<engine::UISprite>(root, "BottomIndic");
    if (!TopIndic)
        TopIndic = MenuFind::Get<engine::UISprite>(root, "TopIndic");
    if (!IndicContainer)
        IndicContainer = MenuFind::Get<engine::UIWidget>(root, "IndicContainer");
    if (!Frame)
        Frame = MenuFind::Get<engine::UISprite>(root, "Frame");
}

void GUIMissionIndicator::SetPercent(float v) {
    m_percent = v;
    Find();
    if (MyWidget)
        MyWidget->alpha = v;
    auto x = [](engine::UISprite* s, float value) {
        if (s)
            s->transform().SetLocalPosition({value, 0.0f, 0.0f});
    };
    auto y = [](engine::UISprite* s, float value) {
        if (s)
            s->transform().SetLocalPosition({0.0f, value, 0.0f});
    };
    const float far = static_cast<float>(IndicFar);
    // With the defaults the left mark stands at -400 for v = 0, at -235 (-200 - 35) for 0.5 and at
    // -70 for 1; the right mark mirrors it.
    x(LeftIndic, (v - 1.0f) * far - static_cast<float>(IndicMarginW) * v);
    x(RightIndic, (1.0f - v) * far + static_cast<float>(IndicMarginW) * v);
    y(BottomIndic, (v - 1.0f) * far - static_cast<float>(IndicMarginH) * v);
    y(TopIndic, (1.0f - v) * far + static_cast<float>(IndicMarginH) * v);
    // The height runs from 20 to FramHeight in whole pixels: 85 at v = 0.5 when FramHeight is 150.
    if (Frame)
        Frame->SetSize(
            static_cast<float>(FramWidth),
            static_cast<float>(static_cast<int>((static_cast<float>(FramHeight) - 20.0f) * v + 20.0f)));
    if (IndicContainer)
        IndicContainer->transform().SetLocalRotation(
            HudMath::ScreenTurn((1.0f - v) * static_cast<float>(Rotation)));
}
