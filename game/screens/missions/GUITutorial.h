// The controls tutorial of a player's first race: shown by the start sequence while the tag
// "tut_showed" is not 1. Time stands still until it is dismissed; dismissing sets the tag and
// gives back the time scale that was in force before. While it is up the back action leads
// nowhere, so no pause can start beneath it (a pause would otherwise resume behind its screen).
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/state/MenuTypes.h"

#include <glm/glm.hpp>

namespace engine {
class UISprite;
}

class GUITutorial : public engine::ComponentT<GUITutorial> {
public:
    engine::UISprite* sprMobile = nullptr; // the phone, rocking as it would to steer
    engine::AnimationCurve curvMain;
    glm::vec2 propCurv{1.0f, 20.0f}; // x time scale, y angle scale (degrees)

    void Show();
    void Main_Clicked();
    bool Holding() const { return m_holding; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Release();
    bool m_holding = false;
    float m_timeScale = 1.0f;
    SECTION m_back = SECTION::None;
};

// Gives the race's mission manager the tutorial overlay once it exists (the manager and the
// menus are made in either order).
class GUITutorialLink : public engine::ComponentT<GUITutorialLink> {
public:
    engine::GameObject* Tutorial = nullptr;

protected:
    void Update() override;
};
