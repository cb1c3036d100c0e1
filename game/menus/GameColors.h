// The interface colours the menus share (RGBA, 0..1). Scene values.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

// Holds one shared set of colours, reached through a static pointer that is set when the component
// wakes and cleared when it is destroyed, so Me is null outside that span.
class GameColors : public engine::ComponentT<GameColors> {
public:
    static inline GameColors* Me = nullptr;

    glm::vec4 BottomButtonDefault{0.85f, 0.85f, 0.85f, 1.0f};
    glm::vec4 BottomButtonToggled{1.0f, 0.72f, 0.0f, 1.0f};
    glm::vec4 TopTabDefault{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 TopTabToggled{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 ButtonDefault{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 ButtonToggled{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 EnoughGold{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 NotEnoughGold{0.93f, 0.26f, 0.21f, 1.0f};

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        // A newer instance may have replaced this one in Me; its pointer must survive.
        if (Me == this)
            Me = nullptr;
    }
};
