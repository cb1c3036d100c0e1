// The early-unlock popup: a bike (or the online races) above the player's level can be opened
// now for gold, UnlockGoldPerLevel per missing level. One unlock per showing; the price and the
// balance are checked again at the press.
#pragma once

#include "game/menus/FadingWidget.h"

namespace engine {
class UILabel;
}

class WidgetUnlockSooner : public engine::ComponentT<WidgetUnlockSooner, FadingWidget> {
public:
    enum class Type { UnlockBike = 0, UnlockOnline = 1 };

    engine::UILabel *lblMain = nullptr, *lblCost = nullptr;
    std::string clipStart = "clipUnlock";
    int UID = -1;
    Type MyType = Type::UnlockBike;
    int Cost = 0;

    void SetData(const std::string& serializedData) override;
    void btnUnlock_Clicked();

protected:
    void Awake() override;

private:
    bool m_acted = false; // this showing's unlock has run (or was refused)
};
