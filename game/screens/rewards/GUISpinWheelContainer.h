// One section's face on the wheel of fortune: the kind's icon and the amount the section pays.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class UILabel;
class UISprite;
} // namespace engine

class GUISpinWheelContainer : public engine::ComponentT<GUISpinWheelContainer> {
public:
    engine::UISprite* iconKind = nullptr;
    engine::UILabel* lblAmount = nullptr;

    void Bind();
    // Shows the database section `index` as it pays at the prize multiplier `multiplier`.
    void Show(int index, float multiplier);
};
