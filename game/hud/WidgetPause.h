// The pause screen of a campaign race. While it is enabled the game's time scale is 0 (physics,
// race clock and the start sequence's waits stand still) and the follow camera's image blurs,
// deepening as the screen comes in. Resume runs the back action, restart loads the mission
// again, exit returns to the garage.
#pragma once

#include "game/menus/MenuWidget.h"

#include <memory>

namespace engine {
class BlurEffect;
class UIWidget;
} // namespace engine

class WidgetPause : public engine::ComponentT<WidgetPause, MenuWidget> {
public:
    engine::UIWidget* MainContainer = nullptr; // the child "Main Container"
    // The follow camera's blur (added to its effects when it has none), on while the screen is.
    std::shared_ptr<engine::BlurEffect> BlurEffect;

    // The blur for a show value p: down-sampling floor(c) and size down-sampling^1.75, with
    // c = 2 (min(1.5 p, 1) + 0.05) (0.1 for p < 0).
    static void BlurFor(float showPercent, int& downSampling, float& blurSize);

    void btnResume_Clicked();
    void btnRestart_Clicked();
    void btnExit_Clicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TakeBlur();
};
