// One title in the start popup's list of events; a press shows that event.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UIButton;
class UILabel;
} // namespace engine

class WidgetStartPopup;

class GUIEventButton : public engine::ComponentT<GUIEventButton> {
public:
    int Index = 0;
    engine::UILabel* lblText = nullptr;
    engine::UIButton* button = nullptr;
    WidgetStartPopup* Popup = nullptr;

    void btnClicked();

protected:
    void Awake() override;
};
