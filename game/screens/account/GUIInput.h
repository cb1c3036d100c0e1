// The mirror of a text field: what the player types is kept as typed (logical order, the value
// the popups read and send) and shown through the menus' shaper, so Persian appears joined and
// in reading order while it is typed.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class UIInput;
class UILabel;
} // namespace engine

class GUIInput : public engine::ComponentT<GUIInput> {
public:
    engine::UILabel* ShowLable = nullptr; // where the shaped text shows (the field's own label)
    engine::UIInput* Input = nullptr;

    // ShowLable = the shaped text of the field.
    void ShowText();
    // The typed text, as typed.
    std::string Text() const;
    // Empties the field.
    void Clear();

    // Puts a mirror on the field `input` (on its own object), with `placeholder` (already
    // shaped) shown while it is empty.
    static GUIInput* Attach(engine::UIInput* input, const std::string& placeholder);

protected:
    void OnDestroy() override;
};
