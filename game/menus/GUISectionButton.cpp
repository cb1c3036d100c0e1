/*
 * Ties a click on the button component of the same object to a section change, reading
 * CorrespondingSection at click time.
 */
#include "game/menus/GUISectionButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/menus/GUIManager.h"

void GUISectionButton::Awake() {
    if (auto* button = GetComponent<engine::UIButton>())
        button->onClick.push_back([this] { GoToCorrespondingSection(); });
}

void GUISectionButton::GoToCorrespondingSection() {
    GUIManager::GoToSection(CorrespondingSection, "");
}
