// The invite popup: the player's own invite code (shared through the host as an invitation)
// and a field for a friend's code, redeemed once per account for gold.
#pragma once

#include "game/menus/FadingWidget.h"

#include <string>

namespace engine {
class UILabel;
}
class GUIInput;

class WidgetInviteCode : public engine::ComponentT<WidgetInviteCode, FadingWidget> {
public:
    engine::UILabel* lblMyCode = nullptr;
    GUIInput* lblInput = nullptr;
    engine::UILabel* lblMainContent = nullptr;
    std::string InviteCode = "-"; // the own code as shown

    void SetData(const std::string& serializedData) override;
    void btnShare_Clicked();
    void btnRedeem_Clicked();
    // The player's invite code in capitals, "-" without an account number.
    static std::string OwnCode();
    // The invitation text the host shares.
    std::string Invitation() const;

    static WidgetInviteCode* Build(engine::GameObject& root);

protected:
    void Awake() override;
};
