/*
 * Hands the menus a builder for each reward popup and connects the link hooks to the host. The
 * builders are lambdas that receive their root when they are called, so no popup is built during
 * registration. The wheel registers itself through its own Register.
 */
#include "game/screens/rewards/RewardScreens.h"

#include "engine/scene/GameObject.h"
#include "game/host/AndroidPlugin.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/rewards/HouseAdScreen.h"
#include "game/screens/rewards/WidgetBuyGold.h"
#include "game/screens/rewards/WidgetFillOilTyre.h"
#include "game/screens/rewards/WidgetFreeGold.h"
#include "game/screens/rewards/WidgetPrivacyPolicy.h"
#include "game/screens/rewards/WidgetWheelOfFortune.h"

namespace {

// Builds the layout, adds the widget W to it and wires the close button, so the three popups
// registered with it close in the same way, by going back.
template <class W> MenuWidget* Popup(const char* layout, engine::GameObject& root) {
    auto& popup = MenuLayouts::Build(layout, root).AddComponent<W>();
    MenuFind::OnClick(popup.gameObject(), "btnClose", [] { GUIManager::GoBacK(); });
    return &popup;
}

} // namespace

void RegisterRewardScreens() {
    MenuScreens::SetPopup(POPUP::BuyGold,
                          [](engine::GameObject& root) { return Popup<WidgetBuyGold>("buygold", root); });
    MenuScreens::SetPopup(POPUP::FillEngineTyre, [](engine::GameObject& root) {
        return Popup<WidgetFillOilTyre>("filloiltyre", root);
    });
    MenuScreens::SetPopup(POPUP::FreeGold,
                          [](engine::GameObject& root) { return Popup<WidgetFreeGold>("freegold", root); });
    WidgetWheelOfFortune::Register();
    // An ad's link and the full privacy policy open in the host's browser.
    const auto open = [](const std::string& url) { AndroidPlugin::CallPluginFunc("openUrl", {url}); };
    // Both hooks get their own copy of the same function. Until this one is set, a tap on a house
    // ad opens nothing.
    HouseAdScreen::OpenLink = open;
    WidgetPrivacyPolicy::OpenURL = open;
}
