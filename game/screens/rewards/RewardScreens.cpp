#include "game/screens/rewards/RewardScreens.h"

#include "engine/scene/GameObject.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/screens/rewards/WidgetBuyGold.h"
#include "game/screens/rewards/WidgetFillOilTyre.h"
#include "game/screens/rewards/WidgetFreeGold.h"

namespace {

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
}
