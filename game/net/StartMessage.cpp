/*
 * Turns a start message into one AndroidPlugin call, looking its texts up in GameDic at the moment
 * of the call.
 */
#include "game/net/StartMessage.h"

#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"
#include "game/profile/GameClient.h"

void StartMessage::Show(START_MSG msg) {
    switch (msg) {
    // Both upgrade cases use the same title and content; only the plugin method differs.
    case START_MSG::ForceUpgrade:
        AndroidPlugin::ShowForceUpgradeMessage(GameDic::tr(Dic::app_upgrade_title),
                                               GameDic::tr(Dic::app_upgrade_content));
        break;
    case START_MSG::OptionalUpgrade:
        AndroidPlugin::ShowOptionalUpgradeMessage(GameDic::tr(Dic::app_upgrade_title),
                                                  GameDic::tr(Dic::app_upgrade_content));
        break;
    case START_MSG::Locked:
        // Passes the main id first, where the upgrade dialogs pass a title.
        AndroidPlugin::ShowExitMessage(GameClient::MainId(), GameDic::tr(Dic::account_locked));
        break;
    }
}
