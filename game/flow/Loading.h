// The boot scene's component: fades the splash in, sets the render
// resolution from the "Graphics" preference and starts loading the scene
// "GUI" after a short delay.
#pragma once

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

class Loading : public engine::ComponentT<Loading> {
public:
    std::shared_ptr<engine::AsyncOperation> op;
    float MainPanelAlpha = 0.0f;
    float LoadingRingAlpha = 0.0f;
    bool LoadingRingVisible = false;
    float FadeSpeed = 2.0f; // alpha units per second
    float FadeStart = 0.2f; // seconds of game time
    float AudioDelay = 0.3f;
    float LoadDelay = 0.5f;
    bool AudioPlayed = false;
    std::vector<engine::GameObject*> DontDestroyOnExit;

    // The render height for a graphics level on a screen of this height.
    static int RenderHeight(int graphics, int screenHeight);

protected:
    void Start() override;
    void Update() override;
};
