// A short text that fades in along the show curve and straight out along the hide curve; its
// time on screen is set through AnimationTimeMultiplyer (GUIManager::ShowToast).
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UILabel;
}

class WidgetToast : public engine::ComponentT<WidgetToast, FadingWidget> {
public:
    engine::UILabel* lblMainText = nullptr;

    // The base show, the text into lblMainText, and at once a hide queued behind it.
    void Show(float delay, const std::string& serializedData) override;

protected:
    void Awake() override;
};
