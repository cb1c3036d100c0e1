// The race start overlay shown during the intro: the mission's name over a background that
// fades out over 5 seconds of game time, and a start button that skips the intro.
#pragma once

#include "game/menus/MenuWidget.h"

namespace engine {
class UILabel;
class UISprite;
class UIWidget;
} // namespace engine

class WidgetMissionStarting : public engine::ComponentT<WidgetMissionStarting, MenuWidget> {
public:
    engine::UISprite* SprBack = nullptr;
    engine::UILabel* lblMissionName = nullptr;
    engine::UIWidget* MainContainer = nullptr; // the child "Main Container"

    void SetData(const std::string& serializedData) override;
    // The start button: the race sequence starts at once.
    void StartMission();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
