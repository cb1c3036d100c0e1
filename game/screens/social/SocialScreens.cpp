/*
 * Registers the builders of the social popups and the online section, and takes over two
 * callbacks: the event manager's ShowEvent and the host's OnMessage. A builder makes its layout
 * under the given root, attaches the widget and returns it. Home is wrapped instead of replaced:
 * its own builder runs first, then the button to the online races is added to the result.
 */
#include "game/screens/social/SocialScreens.h"

#include "engine/scene/GameObject.h"
#include "game/events/EventManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/rewards/WidgetFreeGold.h"
#include "game/screens/social/OnlineRace.h"
#include "game/screens/social/WidgetLeaderBoard.h"
#include "game/screens/social/WidgetOnlineMission.h"
#include "game/screens/social/WidgetOnlineSearch.h"
#include "game/screens/social/WidgetStartPopup.h"

#include <algorithm>
#include <cctype>

namespace SocialScreens {

// Brings both kinds of answer into the one form the free-gold rows are given: "some.app|True"
// becomes "some.app#isAppAvailable#true", while a text that already has a # goes through
// unchanged. Other messages are ignored.
void HostMessage(const std::string& message, const std::string& text) {
    if (message == "onAppCheckedInstall") {
        // Splits at the last bar, so bars inside the first part stay there: "a|b|True" gives "a|b"
        // and "True".
        const auto bar = text.rfind('|');
        if (bar == std::string::npos)
            return; // an answer without its package names no row
        std::string value = text.substr(bar + 1);
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        WidgetFreeGold::HostMessage(text.substr(0, bar) + "#isAppAvailable#" + value);
    } else if (message == "MessageRecieved" && text.find('#') != std::string::npos) {
        WidgetFreeGold::HostMessage(text);
    }
}

} // namespace SocialScreens

namespace {

void GoToOnlineMissions() {
    GUIManager::GoToSection(SECTION::OnlineMission, "");
    // Follows GoToSection so that the bottom bar updates after the change of section has been
    // asked for.
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
}

} // namespace

// Call once: each call wraps the Home builder it finds, so a second one would add the online
// button twice.
void RegisterSocialScreens() {
    MenuScreens::SetPopup(POPUP::LeaderBoard, [](engine::GameObject& root) -> MenuWidget* {
        auto& popup = MenuLayouts::Build("leaderboard", root).AddComponent<WidgetLeaderBoard>();
        MenuFind::OnClick(popup.gameObject(), "btnClose", [] { GUIManager::GoBacK(); });
        return &popup;
    });
    MenuScreens::SetSection(SECTION::OnlineMission, [](engine::GameObject& root) -> MenuWidget* {
        // The check keeps a rebuilt section from adding a second watcher to the same root, where
        // both would poll the one pending entry.
        if (!root.GetComponent<OnlineRaceWatch>())
            root.AddComponent<OnlineRaceWatch>();
        return &MenuLayouts::Build("onlinemission", root).AddComponent<WidgetOnlineMission>();
    });
    MenuScreens::SetPopup(POPUP::OnlineSearch, [](engine::GameObject& root) -> MenuWidget* {
        auto& popup = MenuLayouts::Build("onlinesearch", root).AddComponent<WidgetOnlineSearch>();
        MenuFind::OnClick(popup.gameObject(), "btnClose", [] { GUIManager::GoBacK(); });
        return &popup;
    });
    MenuScreens::SetPopup(POPUP::StartPopup, [](engine::GameObject& root) -> MenuWidget* {
        return &MenuLayouts::Build("startpopup", root).AddComponent<WidgetStartPopup>();
    });
    // The event manager opens the popup, then names the event to show first.
    EventManager::ShowEvent = [](const GameEvent& ev) {
        auto* popup = GUIManager::Popup<WidgetStartPopup>();
        if (!popup || !EventManager::Me)
            return;
        const std::vector<GameEvent> events = popup->Events();
        // btnEvent_Clicked takes a position in the popup's list, so the event is looked up by
        // title and type together. The first match wins; without one the popup stays as it opened.
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].Title == ev.Title && events[i].Type == ev.Type) {
                popup->btnEvent_Clicked(static_cast<int>(i));
                return;
            }
    };
    AndroidPlugin::OnMessage = SocialScreens::HostMessage;
    // Home gets its way to the online races beside the race button.
    if (const MenuScreens::Builder* home = MenuScreens::SectionBuilder(SECTION::Home)) {
        // Copied because SetSection replaces the entry that home points to; the new builder keeps
        // this copy and calls it on every build.
        MenuScreens::Builder inner = *home;
        MenuScreens::SetSection(SECTION::Home, [inner](engine::GameObject& root) -> MenuWidget* {
            MenuWidget* widget = inner(root);
            // A Home without a widget or without its "Bottom Container" is returned as it is, only
            // without the online button.
            if (widget)
                if (engine::GameObject* bottom = MenuFind::Child(widget->gameObject(), "Bottom Container")) {
                    // Home is mirrored as a whole in Persian before this part arrives.
                    engine::GameObject& way = MenuLayouts::Build("homeonline", *bottom);
                    ScreenMirror::MirrorAddedPartForReading(way);
                    MenuFind::OnClick(way, "btnOnlineMission", [] { GoToOnlineMissions(); });
                }
            return widget;
        });
    }
}
