// The player card (it steps aside while a popup it opened is up): name, the invite code (the player's id as
// friends type it), level, trophies and distance, the wallet, and the ways into the account popups (change
// name, invite a friend, save and restore, gift code). It refreshes every second while shown, so a new name
// or a restored profile appears on it when the popup above closes.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UILabel;
class UIWidget;
} // namespace engine

class WidgetClientProperties : public engine::ComponentT<WidgetClientProperties, FadingWidget> {
public:
    engine::UILabel *lblClientName = nullptr, *lblClientID = nullptr, *lblLevel = nullptr, *lblXP = nullptr,
                    *lblMilage = nullptr;
    engine::UIWidget* Container = nullptr; // "Center Container"
    bool UnitInKMH = true;

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void btnChangeName_Clicked();
    void btnInviteFriend_Clicked();
    void btnManualRecovery_Clicked();
    void btnGiftCode_Clicked();
    void btnChangeAvatar_Clicked(int newAvatarIdx);

    static WidgetClientProperties* Build(engine::GameObject& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void OpenAbove(POPUP popup);
};
