/*
 * Plays a click as the exit popup receives its data and, on its button, freezes game time before
 * calling the installed quit hook.
 */
#include "game/menus/WidgetExit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/menus/GUIManager.h"

void WidgetExit::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    bool splashUp = false;
    if (GUIManager::Me)
        if (SectionStruct* splash = GUIManager::Me->FindSection(SECTION::SplashScreen))
            splashUp = splash->SectionWidget && splash->SectionWidget->isActiveAndEnabled();
    // With no GUIManager or no splash section the splash counts as down, so the click still plays.
    if (!splashUp && engine::UIButton::ClickSound)
        engine::UIButton::ClickSound("Exit", engine::UIKit::SoundVolume);
}

void WidgetExit::btnExit_Clicked() {
    engine::Time::SetTimeScale(0.0f);
    ZorvanDebug::Log("Quitting");
    if (QuitApplication)
        QuitApplication();
}
