// The mirror of the player's summary: copies the texts of the home screen's name, level and
// score labels and of the top bar's oil and gold labels into its own labels every frame, so a
// popup that covers the bars still shows them. Any of its labels may be absent.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UILabel;
}
class WidgetHome;

class GUIShowcase : public engine::ComponentT<GUIShowcase> {
public:
    engine::UILabel *lblName = nullptr, *lblScore = nullptr, *lblLevel = nullptr, *lblOil = nullptr,
                    *lblGold = nullptr;
    WidgetHome* wdgHome = nullptr;

protected:
    void Start() override;
    void Update() override;
};
