// The race HUD: gauges and labels fed by the player's bike, the traffic light of the start
// sequence, the five-row ranking, the radar, distance tags for bikes close behind, name tags for
// online opponents, the bonus banner, the control panels of the two-panel scheme, a camera
// button and a pause button. The edge containers slide in from outside the screen as the HUD
// shows.
#pragma once

#include "game/menus/MenuWidget.h"

#include <array>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Texture;
class UIButton;
class UILabel;
class UISprite;
class UIWidget;
} // namespace engine
class GUIBikeName;
class GUIDistanceFromBack;
class GUIOdometer;
class GUIRadar;
class GUIRanking;
class GUITimeLap;

class WidgetMissionAction : public engine::ComponentT<WidgetMissionAction, MenuWidget> {
public:
    engine::UIButton* btnClose = nullptr; // shown only in campaign races
    engine::UILabel* lblWaiting4Opponent = nullptr;
    GUIOdometer* Odometer = nullptr;
    GUITimeLap* TimeLap = nullptr;
    GUIRadar* Radar = nullptr;
    engine::UISprite* icnTrafficLight = nullptr;
    engine::UISprite* icnSigns = nullptr;
    engine::UISprite* sprRecoveryFade = nullptr; // darkens the screen while the bike is put back
    engine::GameObject* icnThrottle = nullptr;   // the throttle hint of the two-panel scheme
    GUIDistanceFromBack* SampleDistFromBack = nullptr;
    std::array<GUIDistanceFromBack*, 10> DistFromBacks{};
    GUIBikeName* SampleBikeName = nullptr;
    std::array<GUIBikeName*, 10> BikeNames{};
    std::shared_ptr<engine::AudioClip> clipTrafficGreen, clipTrafficYellow, clipTrafficRed;
    engine::UIWidget *LeftContainer = nullptr, *RightContainer = nullptr, *MainContainer = nullptr,
                     *BottomContainer = nullptr, *TopContainer = nullptr;
    GUIRanking* RankingGUI = nullptr;
    // The containers' anchor offsets as laid out, pixels.
    int InitValueLeft = 0, InitValueRight = 0, InitValueBottom = 0, InitValueTop = 0;
    bool LeftPressed = false, RightPressed = false;
    engine::AudioSource* audTrafficLight = nullptr;

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void ResetFromDB(std::shared_ptr<engine::Texture> texMap);
    // The start sequence's light: 0 red (light shown), 1 yellow, 2 green, 3 light hidden; others
    // change nothing. Each state's sound replaces the last and plays.
    void SetTrafficLight(int RYG);
    void btnCamera_Clicked();
    void btnPaused_Clicked();
    void PanelLeftPressed();
    void PanelRightPressed();
    void PanelLeftReleased();
    void PanelRightReleased();

    // Places the edge containers and the main container's alpha for a show value p.
    void SlideContainers(float p);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override; // the distance tags kept apart once all have moved

private:
    void Bind();
    // The radar picture of the race's track (once per track).
    void LoadRadarMap();
    int m_lastLight = -1;
    int m_radarScene = -1; // the mission manager's traffic light state last applied
};
