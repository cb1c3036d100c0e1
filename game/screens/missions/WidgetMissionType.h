// The popup that chooses between the campaign and the online races. Online races have no
// screen yet: their button stays locked.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UIButton;
class UILabel;
} // namespace engine

class WidgetMissionType : public engine::ComponentT<WidgetMissionType, FadingWidget> {
public:
    engine::UIButton* btnOnline = nullptr;
    engine::GameObject* objLock = nullptr;
    engine::UILabel* lblLockTitle = nullptr;
    engine::UILabel* lblLockMain = nullptr;

    void btnCampain_Clicked();
    void btnOnline_Clicked() {}

protected:
    void Awake() override;
};
