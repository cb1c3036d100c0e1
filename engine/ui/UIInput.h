// A text field: clicking it selects it (keyboard focus); typed text arrives through
// UIKit::FeedText (the window passes on the text-input events of the platform, which carry
// composed text of any script, Persian included); Backspace removes the last character
// (a whole UTF-8 code point), Return submits and deselects, Escape deselects. The field shows
// its value in `label` (default: a UILabel on its own object), or `defaultText` while empty
// and not selected. While any field is selected, UIKit::WantsTextInput() is true so the
// window can switch the platform's text input (and a phone's keyboard) on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

namespace engine {

class InputState;
class UILabel;

class UIInput : public ComponentT<UIInput>, public UISelectHandler {
public:
    UILabel* label = nullptr;
    std::string defaultText;
    int characterLimit = 0; // code points, 0 = no limit
    std::vector<std::function<void(const std::string&)>> onChange;
    std::vector<std::function<void(const std::string&)>> onSubmit;
    // Turns the value into what the label shows (the game passes Persian through its shaper);
    // empty: shown as it is.
    std::function<std::string(const std::string&)> displayTransform;

    const std::string& value() const { return m_value; }
    // Sets the text (cut to characterLimit) and runs onChange when it changed.
    void SetValue(const std::string& utf8);
    bool isSelected() const { return m_selected; }
    void Select(bool selected);

    // The selected field, or nullptr.
    static UIInput* Selected();
    // Applies typed text and the editing keys of this frame to the selected field (called by
    // UIKit::Update after the UI cameras).
    static void ProcessKeyboard(const InputState& input);

    void OnSelect(bool selected) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string m_value;
    bool m_selected = false;
};

} // namespace engine
