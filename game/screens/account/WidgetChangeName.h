// The change-name popup: the name as typed, shown shaped; OK is enabled only while the name as
// it would be stored (display marks removed, trimmed) has 1 to 20 characters and fits the
// server's 64 bytes.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UIButton;
class UILabel;
} // namespace engine
class GUIInput;

class WidgetChangeName : public engine::ComponentT<WidgetChangeName, FadingWidget> {
public:
    engine::UILabel* lblName = nullptr; // the name as displayed (the field's own label)
    GUIInput* lblInput = nullptr;       // the name as typed
    engine::UIButton* btnOK = nullptr;

    void SetData(const std::string& serializedData) override;
    void btnOK_Clicked();
    void btnClear_Clicked();

    static WidgetChangeName* Build(engine::GameObject& root);

protected:
    void Awake() override;
    void Update() override;
};
