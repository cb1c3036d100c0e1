#include "game/screens/account/GUIInput.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/menus/GUIManager.h"

void GUIInput::ShowText() {
    if (ShowLable && Input)
        ShowLable->text = GUIManager::LangFix(Input->value());
}

std::string GUIInput::Text() const {
    return Input ? Input->value() : std::string();
}

void GUIInput::Clear() {
    if (Input)
        Input->SetValue("");
}

GUIInput* GUIInput::Attach(engine::UIInput* input, const std::string& placeholder) {
    if (!input)
        return nullptr;
    auto& mirror = input->gameObject().AddComponent<GUIInput>();
    mirror.Input = input;
    mirror.ShowLable = input->label ? input->label : input->gameObject().GetComponent<engine::UILabel>();
    input->defaultText = placeholder;
    // The field redraws its label every frame: it shows the shaped text itself (the caret
    // included), so the label never flashes the unshaped one.
    input->displayTransform = [](const std::string& typed) { return GUIManager::LangFix(typed); };
    return &mirror;
}

void GUIInput::OnDestroy() {
    if (Input)
        Input->displayTransform = nullptr;
}
