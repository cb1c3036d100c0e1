/*
 * Registers one builder per account screen with MenuScreens, the settings as a section and the
 * rest as popups. Each builder is a lambda without captures that passes the root object it is
 * given to its widget's Build. A widget is therefore built when its lambda runs, not by the
 * registration itself.
 */
#include "game/screens/account/AccountScreens.h"

#include "game/menus/MenuScreens.h"
#include "game/screens/account/WidgetChangeName.h"
#include "game/screens/account/WidgetClientProperties.h"
#include "game/screens/account/WidgetGiftCode.h"
#include "game/screens/account/WidgetInviteCode.h"
#include "game/screens/account/WidgetSaveRestore.h"
#include "game/screens/account/WidgetSetting.h"

void RegisterAccountScreens() {
    MenuScreens::SetSection(
        SECTION::Setting, [](engine::GameObject& root) -> MenuWidget* { return WidgetSetting::Build(root); });
    // The spelled-out return type gives every builder the same signature, whatever pointer type
    // its widget's Build returns.
    MenuScreens::SetPopup(POPUP::ClientProperties, [](engine::GameObject& root) -> MenuWidget* {
        return WidgetClientProperties::Build(root);
    });
    MenuScreens::SetPopup(POPUP::SaveRestore, [](engine::GameObject& root) -> MenuWidget* {
        return WidgetSaveRestore::Build(root);
    });
    MenuScreens::SetPopup(POPUP::InviteCode, [](engine::GameObject& root) -> MenuWidget* {
        return WidgetInviteCode::Build(root);
    });
    MenuScreens::SetPopup(
        POPUP::GiftCode, [](engine::GameObject& root) -> MenuWidget* { return WidgetGiftCode::Build(root); });
    MenuScreens::SetPopup(POPUP::ChangeName, [](engine::GameObject& root) -> MenuWidget* {
        return WidgetChangeName::Build(root);
    });
}
