// One of the four upgrade rows of Home's upgrade tab (speed, torque, control, brake) for the
// current bike: the value now, after the next level and at the maximum, the price of the next
// level, and the segmented level bar. At level 5 the max button takes the upgrade button's place.
#pragma once

#include "engine/scene/Component.h"
#include "game/screens/garage/GarageRules.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
} // namespace engine

class GUIDiscreetPrg;

class GUIUpgradeContainer : public engine::ComponentT<GUIUpgradeContainer> {
public:
    using KIND = GarageRules::UpgradeKind;

    KIND MyKind = KIND::Speed;
    engine::UILabel* lblMain = nullptr;
    engine::UIButton *btnUpgrade = nullptr, *btnUpgradeMax = nullptr;
    engine::UILabel *lblUpgradePrice = nullptr, *lblUpgradeLevel = nullptr;
    engine::UISprite *iconOil = nullptr, *iconGold = nullptr;
    engine::UIProgressBar *prgContinues = nullptr, *prgContinuesBack = nullptr, *prgContinuesBacker = nullptr;
    GUIDiscreetPrg* prgDiscreet = nullptr;
    std::string clipUpgrade = "clipUpgrade";

    void UpdateGUIInfo();
    void btnUpgrade_Clicked();
    void btnUpgradeMax_Clicked();

    // Puts the four containers on the rows "Speed Upgrade", "Torque Upgrade", "Control Upgrade"
    // and "Brake Upgrade" below `tab` and returns how many it found.
    static int Attach(engine::GameObject& tab);

protected:
    void Awake() override;
    void OnEnable() override;
};
