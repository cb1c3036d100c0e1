// The wheel of fortune (popup VideoReward): once per waiting period a rewarded video earns one
// spin, and the spin wins the section the wheel stops on. The prize is credited when the spin
// starts; the turning only shows it. A watched video not yet spent is the preference
// "ReadyToSpin", written the moment the video is watched and cleared in the same save that
// credits the spin, so a crash neither loses the video nor gives a second spin.
//
// The wheel has as many sections as both the layout's faces and the database's sections allow
// (extra faces are hidden); with no sections there is nothing to win and no video is offered.
#pragma once

#include "game/menus/FadingWidget.h"

#include <vector>

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
} // namespace engine

class GUISpinWheelContainer;

class WidgetWheelOfFortune : public engine::ComponentT<WidgetWheelOfFortune, FadingWidget> {
public:
    enum class STAGE { ReadyToView = 0, ReadyToSpin = 1, Spinning = 2, WheelSpinned = 3 };
    static inline WidgetWheelOfFortune* Me = nullptr;
    static constexpr const char* ReadyToSpinKey = "ReadyToSpin";
    static constexpr float SpinTurns = -7200.0f; // twenty turns, clockwise
    static constexpr float TickLength = 0.05f;   // seconds the tick clip lasts

    STAGE Stage = STAGE::ReadyToView;
    int SectionCnt = 0;
    engine::UILabel* lblTestMode = nullptr;
    engine::UILabel* lblTime = nullptr;
    engine::UIButton* btnMain = nullptr;
    engine::GameObject *objWinPrize = nullptr, *objComebakLater = nullptr, *objView = nullptr,
                       *objSpin = nullptr, *objOK = nullptr, *objPrizeParticle = nullptr;
    float RemainingAngle = 0;
    engine::UISprite* Spinner = nullptr;
    engine::UISprite* Hollow = nullptr;
    std::vector<GUISpinWheelContainer*> SpinWheelcontainers;
    float SoundInterval = 0;
    int PrizeID = 0;
    int Ticks = 0; // tick sounds played (for logs and tests)

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void BtnMain_Clicked();
    void SpinTheWheel();
    // A video for the wheel was watched to its end: one spin is owed.
    void AdShowedSuccessfullty();
    // The wheel's rotation about the view axis, degrees.
    float WheelAngle() const;

    // Stores the owed spin at once (also when the popup is not built).
    static void RecordWatchedVideo();
    static void Register();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetWheelAngle(float degrees);
    void PlaceFaces();
    double lastTick_ = -1.0;
};
