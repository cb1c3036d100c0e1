/*
 * Registers how the shop, the garage and the unlock popup are built, and extends Home with the
 * upgrade rows. The builders run later, when a screen is created, and attach the controlling
 * component to the layout they build.
 */
#include "game/screens/garage/GarageScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/garage/GUIUpgradeContainer.h"
#include "game/screens/garage/WidgetShopGarageShowcase.h"
#include "game/screens/garage/WidgetUnlockSooner.h"

// Home's builder has to be registered before this runs; otherwise the upgrade tab is left without
// its containers.
void RegisterGarageScreens() {
    // Both sections share one builder, so they get the same layout and widget type.
    MenuScreens::SetSections(
        {SECTION::BikeShop, SECTION::Garage}, [](engine::GameObject& root) -> MenuWidget* {
            return &MenuLayouts::Build("showcase", root).AddComponent<WidgetShopGarageShowcase>();
        });
    MenuScreens::SetPopup(POPUP::UnlockSooner, [](engine::GameObject& root) -> MenuWidget* {
        auto& popup = MenuLayouts::Build("unlocksooner", root).AddComponent<WidgetUnlockSooner>();
        MenuFind::OnClick(popup.gameObject(), "btnClose", [] { GUIManager::GoBacK(); });
        return &popup;
    });
    // Home keeps its own builder; its upgrade tab gets the four containers.
    if (const MenuScreens::Builder* home = MenuScreens::SectionBuilder(SECTION::Home)) {
        // Copied before SetSection replaces Home's entry, so the new builder calls the earlier one
        // and not itself.
        MenuScreens::Builder inner = *home;
        MenuScreens::SetSection(SECTION::Home, [inner](engine::GameObject& root) -> MenuWidget* {
            MenuWidget* widget = inner(root);
            if (widget)
                if (engine::GameObject* tab = MenuFind::Child(widget->gameObject(), "objTabUpgrade"))
                    GUIUpgradeContainer::Attach(*tab);
            return widget;
        });
    }
}
