/*
 * Runs the race HUD: finds its widgets once, resets them when the screen is shown, then copies the
 * state of the mission and the player's bike into them frame by frame. Bind runs from Awake and
 * stores the widget pointers and the containers' laid-out offsets, which SetData and Update then
 * rely on. SetData prepares the light, the tags, the ranking and the radar picture for the current
 * race. Update polls MissionManager::Me for a changed light and hands the bike's feed to the
 * gauges, while LateUpdate spaces the distance tags. Panel presses go the other way, from the
 * widgets through this class to InputManager. A missing widget is tolerated by null checks, so a
 * layout may leave parts out.
 */
#include "game/hud/WidgetMissionAction.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/hud/GUIBikeName.h"
#include "game/hud/GUIDistanceFromBack.h"
#include "game/hud/GUIOdometer.h"
#include "game/hud/GUIRadar.h"
#include "game/hud/GUIRanking.h"
#include "game/hud/GUITimeLap.h"
#include "game/input/InputManager.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionManager.h"
#include "game/mission/RaceScenes.h"
#include "game/ride/Bike.h"
#include "game/settings/GameSettings.h"
#include "game/tracks/BakedTrack.h"

#include <functional>

namespace {

// A control panel of the two-panel scheme: reports presses of its widget.
class HudPanel : public engine::ComponentT<HudPanel>, public engine::UIPressHandler {
public:
    // Empty until Bind assigns it after AddComponent, hence the test in OnPress: calling an empty
    // std::function throws.
    std::function<void(bool)> OnPressed;
    void OnPress(bool pressed) override {
        if (OnPressed)
            OnPressed(pressed);
    }
};

// Fills the ten slots with copies of a sample found in the layout, placed under the sample's own
// parent. A filled slot 0 marks the work as done, so a second call adds no further copies. A null
// sample leaves the slots null, which is why users of the arrays test each entry.
template <class T> T* MakeCopies(engine::World& world, T* sample, std::array<T*, 10>& slots) {
    if (!sample || slots[0])
        return sample;
    engine::GameObject& original = sample->gameObject();
    // The sample serves as a template from here on; it is switched off so that it does not show
    // beside its copies.
    original.SetActive(false);
    engine::GameObject* parent =
        original.transform().parent() ? &original.transform().parent()->gameObject() : nullptr;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::GameObject& copy = world.Instantiate(original, parent);
        copy.SetName(original.name() + " " + std::to_string(i));
        // The scale is set back to 1 after the copy has been put under its parent, so the tag's
        // size does not depend on what instantiation left in the local scale.
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        slots[i] = copy.GetComponent<T>();
    }
    return sample;
}

// A state setting's value (0 for the first state); 0 when no settings registry exists.
int StateSetting(const char* name) {
    // Without a registry the HUD therefore falls back to KPH and a hidden throttle hint.
    return GameSettings::Me ? static_cast<int>(GameSettings::StateValue(name)) : 0;
}

// Indexed by the mission's light number, so the order must stay 0 red, 1 yellow, 2 green.
const char* const kLightSprites[] = {"Traffic Red", "Traffic Yellow", "Traffic Green"};

} // namespace

void WidgetMissionAction::Awake() {
    Bind();
}

void WidgetMissionAction::Bind() {
    engine::GameObject& root = gameObject();
    btnClose = MenuFind::Get<engine::UIButton>(root, "btnClose");
    lblWaiting4Opponent = MenuFind::Get<engine::UILabel>(root, "lblWaiting4Opponent");
    Odometer = MenuFind::Get<GUIOdometer>(root, "Odometer");
    TimeLap = MenuFind::Get<GUITimeLap>(root, "TimeLap");
    Radar = MenuFind::Get<GUIRadar>(root, "Radar");
    icnTrafficLight = MenuFind::Get<engine::UISprite>(root, "icnTrafficLight");
    icnSigns = MenuFind::Get<engine::UISprite>(root, "icnSigns");
    sprRecoveryFade = MenuFind::Get<engine::UISprite>(root, "Recovery Fade");
    icnThrottle = MenuFind::Child(root, "icnThrottle");
    RankingGUI = MenuFind::Get<GUIRanking>(root, "Ranking");
    LeftContainer = MenuFind::Get<engine::UIWidget>(root, "Left Container");
    RightContainer = MenuFind::Get<engine::UIWidget>(root, "Right Container");
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    BottomContainer = MenuFind::Get<engine::UIWidget>(root, "Bottom Container");
    TopContainer = MenuFind::Get<engine::UIWidget>(root, "Top Container");
    // The inner edge's offset is the container's thickness at full show. It has to be read before
    // the first SlideContainers call, which overwrites these same anchors; reading it later would
    // take a half-slid position as the resting one.
    if (LeftContainer)
        InitValueLeft = static_cast<int>(LeftContainer->rightAnchor.absolute);
    if (RightContainer)
        InitValueRight = static_cast<int>(RightContainer->leftAnchor.absolute);
    if (BottomContainer)
        InitValueBottom = static_cast<int>(BottomContainer->topAnchor.absolute);
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);

    if (!audTrafficLight) {
        audTrafficLight = &root.AddComponent<engine::AudioSource>();
        audTrafficLight->spatialBlend = 0.0f;
        audTrafficLight->loop = false;
        audTrafficLight->playOnAwake = false;
    }

    SampleDistFromBack = MenuFind::Get<GUIDistanceFromBack>(root, "DistFromBack");
    MakeCopies(world(), SampleDistFromBack, DistFromBacks);
    SampleBikeName = MenuFind::Get<GUIBikeName>(root, "BikeName");
    MakeCopies(world(), SampleBikeName, BikeNames);

    // The handlers capture this, so they are tied to widgets under this component's own object.
    // The pause and close buttons share one handler.
    MenuFind::OnClick(root, "btnCamera", [this] { btnCamera_Clicked(); });
    MenuFind::OnClick(root, "btnPause", [this] { btnPaused_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [this] { btnPaused_Clicked(); });
    if (engine::GameObject* left = MenuFind::Child(root, "Panel Left"))
        left->AddComponent<HudPanel>().OnPressed = [this](bool down) {
            down ? PanelLeftPressed() : PanelLeftReleased();
        };
    if (engine::GameObject* right = MenuFind::Child(root, "Panel Right"))
        right->AddComponent<HudPanel>().OnPressed = [this](bool down) {
            down ? PanelRightPressed() : PanelRightReleased();
        };
}

void WidgetMissionAction::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // A panel still held when the HUD was last left may not report its release here. Clearing the
    // flags on both sides keeps an old press from braking or accelerating the bike after the
    // return.
    LeftPressed = RightPressed = false;
    if (InputManager::Me) {
        InputManager::Me->PanelLeftReleased();
        InputManager::Me->PanelRightReleased();
    }
    const MissionManager* mission = MissionManager::Me;
    // No mission manager counts as a campaign race. The flag decides both whether the close button
    // shows and whether going back leads to the pause section.
    const bool campaign = !mission || mission->MissionKind == MissionManager::Mission_KIND::Campagin;
    if (btnClose)
        btnClose->gameObject().SetActive(campaign);
    ChangeBackSection(campaign ? SECTION::Pause : SECTION::None);
    if (icnSigns)
        icnSigns->spriteName = "";
    if (Odometer && Odometer->lblUnit)
        Odometer->lblUnit->text = StateSetting("Unit") != 0 ? "MPH" : "KPH";
    if (icnThrottle)
        icnThrottle->SetActive(StateSetting("Control") != 0);
    if (icnTrafficLight)
        icnTrafficLight->gameObject().SetActive(false);
    // A return from the pause screen during the countdown shows the light where it stood.
    m_lastLight = mission ? mission->TrafficLight : -1;
    // The sprite is set directly instead of through SetTrafficLight, so the sound is not played
    // again. With TrafficLight at 1, yellow appears at once, and Update finds 1 equal to
    // m_lastLight and does nothing. The range test also guards the sprite array against -1 and 3.
    if (mission && mission->TrafficLightVisible && icnTrafficLight && m_lastLight >= 0 && m_lastLight <= 2) {
        icnTrafficLight->gameObject().SetActive(true);
        icnTrafficLight->spriteName = kLightSprites[m_lastLight];
    }

    // The tags are switched off before bikes are handed out, so slots left over from a larger
    // field do not stay on screen.
    for (GUIDistanceFromBack* tag : DistFromBacks)
        if (tag)
            tag->gameObject().SetActive(false);
    for (GUIBikeName* tag : BikeNames)
        if (tag)
            tag->gameObject().SetActive(false);
    if (mission) {
        // Slot k takes bike k + 1, leaving out the first bike: with four bikes, slots 0 to 2 get
        // bikes 1 to 3. Writing k + 1 < size() rather than k < size() - 1 matters for an empty
        // list, where the unsigned subtraction would wrap around.
        for (std::size_t k = 0; k + 1 < mission->Bikes.size() && k < DistFromBacks.size(); ++k)
            if (DistFromBacks[k] && mission->Bikes[k + 1])
                DistFromBacks[k]->Initialize(&mission->Bikes[k + 1]->transform());
        if (mission->MissionKind == MissionManager::Mission_KIND::Online && GameManager::Opponent)
            for (std::size_t k = 0; k + 1 < mission->Bikes.size() && k < BikeNames.size(); ++k)
                if (BikeNames[k] && mission->Bikes[k + 1])
                    BikeNames[k]->Initialize(&mission->Bikes[k + 1]->transform(), *GameManager::Opponent);
    }
    if (RankingGUI)
        RankingGUI->SetData();
    LoadRadarMap();
}

void WidgetMissionAction::LoadRadarMap() {
    const MissionManager* mission = MissionManager::Me;
    // MissionUID is used as an index below, so a value outside the mission table returns early and
    // leaves the radar as it is.
    if (!Radar || !mission || mission->MissionUID < 0 ||
        mission->MissionUID >= static_cast<int>(CommonDB::Missions.size()))
        return;
    const int scene = CommonDB::Missions[mission->MissionUID].SceneNo;
    if (scene == m_radarScene)
        return;
    try {
        // The local shared pointer keeps the track alive while map refers into it.
        const std::shared_ptr<const BakedTrack> track = BakedRaceTrack(scene);
        const RadarMap& map = track->radar;
        ResetFromDB(engine::Texture::FromRGBA(map.width, map.height, map.rgba,
                                              "Radar Level " + std::to_string(scene)));
        // Recorded after the picture has been set. If loading throws, the old number stays and the
        // next SetData tries again.
        m_radarScene = scene;
    } catch (const std::exception& e) {
        // A race without a track picture keeps an empty radar.
        ZorvanDebug::LogError(std::string("No radar map: ") + e.what());
    }
}

void WidgetMissionAction::UpdateGUIInfo() {
    MenuWidget::UpdateGUIInfo();
    if (RankingGUI)
        RankingGUI->RefreshList();
}

void WidgetMissionAction::ResetFromDB(std::shared_ptr<engine::Texture> texMap) {
    if (Radar)
        Radar->ResetFromDB(std::move(texMap));
}

// Switches sprite and sound together. Red is the state that turns the light on; yellow and green
// rely on it being on already. State 3 returns before the audio part, so a sound still playing is
// left to finish.
void WidgetMissionAction::SetTrafficLight(int RYG) {
    std::shared_ptr<engine::AudioClip> clip;
    switch (RYG) {
    case 0:
        if (icnTrafficLight)
            icnTrafficLight->gameObject().SetActive(true);
        clip = clipTrafficRed;
        break;
    case 1:
        clip = clipTrafficYellow;
        break;
    case 2:
        clip = clipTrafficGreen;
        break;
    case 3:
        if (icnTrafficLight)
            icnTrafficLight->gameObject().SetActive(false);
        return;
    default:
        return;
    }
    // Only 0 to 2 reach this point, which keeps the index inside the array.
    if (icnTrafficLight)
        icnTrafficLight->spriteName = kLightSprites[RYG];
    if (audTrafficLight) {
        // A missing clip still replaces the former one, but nothing is played.
        audTrafficLight->clip = clip;
        if (clip)
            audTrafficLight->Play();
    }
}

// Moves both edges of a container together, so it slides without being stretched. For a left
// offset of 200, p = 0 gives -200 to 0, p = 0.25 gives -150 to 50 and p = 1 gives 0 to 200. The
// right container works the same way with a negative offset: -200 at p = 0.25 gives -50 to 150.
// Cutting to whole pixels goes toward zero, so an odd size can be a pixel narrower on the way: 101
// at p = 0.5 gives -50 to 50.
void WidgetMissionAction::SlideContainers(float p) {
    auto trunc = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    if (LeftContainer) {
        LeftContainer->leftAnchor.absolute = trunc((p - 1.0f) * static_cast<float>(InitValueLeft));
        LeftContainer->rightAnchor.absolute = trunc(p * static_cast<float>(InitValueLeft));
    }
    if (RightContainer) {
        RightContainer->leftAnchor.absolute = trunc(p * static_cast<float>(InitValueRight));
        RightContainer->rightAnchor.absolute = trunc((p - 1.0f) * static_cast<float>(InitValueRight));
    }
    if (BottomContainer) {
        BottomContainer->bottomAnchor.absolute = trunc((p - 1.0f) * static_cast<float>(InitValueBottom));
        BottomContainer->topAnchor.absolute = trunc(p * static_cast<float>(InitValueBottom));
    }
    if (TopContainer) {
        TopContainer->bottomAnchor.absolute = trunc(p * static_cast<float>(InitValueTop));
        TopContainer->topAnchor.absolute = trunc((p - 1.0f) * static_cast<float>(InitValueTop));
    }
    if (MainContainer)
        MainContainer->alpha = p;
}

namespace {

// The horizontal extent of a widget in its root's virtual pixels, as last laid out.
std::pair<float, float> RootSpan(const engine::UIWidget& w) {
    // Four corners are transformed rather than two, because under a rotation the leftmost or
    // rightmost point can be any of them.
    const engine::UIWidget::Cached& c = w.cached();
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec2 p :
         {glm::vec2(c.ownRect.xMin, c.ownRect.yMin), glm::vec2(c.ownRect.xMax, c.ownRect.yMax),
          glm::vec2(c.ownRect.xMin, c.ownRect.yMax), glm::vec2(c.ownRect.xMax, c.ownRect.yMin)}) {
        const float x = (c.toRoot * glm::vec3(p, 1.0f)).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

} // namespace

void WidgetMissionAction::LateUpdate() {
    // The tags of the bikes behind share one line between the radar and the speedometer.
    const engine::UIRoot* root = gameObject().GetComponentInParent<engine::UIRoot>();
    // 1280 stands in for the width when the HUD has no UIRoot above it.
    const float width = root ? root->rect().width() : 1280.0f;
    float left = 0.0f, right = width;
    if (Radar)
        if (const auto* w = Radar->GetComponent<engine::UIWidget>())
            left = RootSpan(*w).second + 8.0f;
    if (Odometer)
        if (const auto* w = Odometer->GetComponent<engine::UIWidget>())
            right = RootSpan(*w).first - 8.0f;
    // A gap that is too narrow, or negative, is given up for the full width. A radar ending at 220
    // and an odometer starting at 1000 leave 228 to 992, which is kept; 600 and 700 would leave
    // 608 to 692, just 84 wide, so the tags get the whole line.
    if (right - left < 200.0f)
        left = 0.0f, right = width;
    GUIDistanceFromBack::KeepApart(DistFromBacks, width, left, right);
}

void WidgetMissionAction::Update() {
    MenuWidget::Update();
    SlideContainers(ShowPercent);
    const MissionManager* mission = MissionManager::Me;
    // Comparing with the last applied state makes each change act once; otherwise the light's
    // sound would restart in every frame.
    if (mission && mission->TrafficLight != m_lastLight) {
        m_lastLight = mission->TrafficLight;
        SetTrafficLight(m_lastLight);
    }
    if (mission && lblWaiting4Opponent)
        lblWaiting4Opponent->gameObject().SetActive(mission->WaitingForOpponentVisible);
    // Without a player bike the gauges keep their last values.
    if (mission && mission->PlayerBike) {
        const RaceDisplayFeed& feed = mission->PlayerBike->missionGUI;
        if (Odometer)
            Odometer->Apply(feed);
        if (TimeLap)
            TimeLap->Apply(feed);
        if (sprRecoveryFade) {
            // The screen darkens while the bike is put back on the road.
            sprRecoveryFade->alpha = feed.RecoveryFade;
        }
        if (icnSigns) {
            icnSigns->spriteName = feed.icnSigns;
            icnSigns->flip = feed.icnSignsFlipped ? engine::UIFlip::Horizontal : engine::UIFlip::None;
        }
    }
    if (UpdateOnSecond)
        UpdateGUIInfo();
}

void WidgetMissionAction::btnCamera_Clicked() {
    if (!MissionManager::Me || !MissionManager::Me->PlayerCamera)
        return;
    if (auto* follow = MissionManager::Me->PlayerCamera->GetComponentInChildren<CamSmoothFollowRevised>(true))
        follow->NextCameraPos();
}

void WidgetMissionAction::btnPaused_Clicked() {
    GUIManager::GoBacK();
}

// The press is held here and in InputManager, which turns the left panel into braking and the
// right one into throttle, with the left winning when both are down.
void WidgetMissionAction::PanelLeftPressed() {
    LeftPressed = true;
    if (InputManager::Me)
        InputManager::Me->PanelLeftPressed();
}
void WidgetMissionAction::PanelRightPressed() {
    RightPressed = true;
    if (InputManager::Me)
        InputManager::Me->PanelRightPressed();
}
void WidgetMissionAction::PanelLeftReleased() {
    LeftPressed = false;
    if (InputManager::Me)
        InputManager::Me->PanelLeftReleased();
}
void WidgetMissionAction::PanelRightReleased() {
    RightPressed = false;
    if (InputManager::Me)
        InputManager::Me->PanelRightReleased();
}
