// A button that goes to one section (bound to the button's click).
#pragma once

#include "engine/scene/Component.h"
#include "game/state/MenuTypes.h"

class GUISectionButton : public engine::ComponentT<GUISectionButton> {
public:
    SECTION CorrespondingSection = SECTION::Home;

    void GoToCorrespondingSection();

protected:
    void Awake() override;
};
