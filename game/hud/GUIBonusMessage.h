// The bonus banner of the race HUD ("Last lap!", "First place!"): shown for `duration` seconds of
// game time, its label and background fading along curveOpac.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class UILabel;
class UISprite;
} // namespace engine

class GUIBonusMessage : public engine::ComponentT<GUIBonusMessage> {
public:
    static inline GUIBonusMessage* Me = nullptr;

    // Opacity over the message's life 0..1.
    engine::AnimationCurve curveOpac{{0.0f, 0.0f, 0.0f, 0.0f},
                                     {0.1f, 1.0f, 0.0f, 0.0f},
                                     {0.8f, 1.0f, 0.0f, 0.0f},
                                     {1.0f, 0.0f, 0.0f, 0.0f}};
    engine::AnimationCurve curveScale; // kept for the layout; no behaviour
    float duration = 5.0f;             // seconds
    glm::vec2 propLbl{1.0f, 1.0f};     // x: time factor, y: opacity factor of the label
    glm::vec2 propBack{1.0f, 0.8f};    // the same for the background
    engine::UILabel* lblMessage = nullptr;
    engine::UISprite* sprBack = nullptr;
    engine::GameObject* Banner = nullptr; // the object shown while a message runs (the child "Banner")
    float showTime = -10.0f;

    // Shows `text` (ready for display) on the banner; a new message restarts it.
    static void ShowMessage(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
