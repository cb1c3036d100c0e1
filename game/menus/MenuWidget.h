// The base of every menu screen, popup and race overlay: a component that can be asked to show
// itself with a text argument and to hide itself, and that animates between the two along its
// curves on unscaled real time (so menus keep moving while the game's time scale is 0).
//
// Requests queue up in ShowQueue and are worked through front to back, one animation at a time:
// a show while a show is at the front is swallowed (data included), a hide while a hide is at the
// front likewise. From a Hide until the next show starts the screen swallows presses, so a
// second tap during the fade-out runs nothing. SetData runs only for a show that follows a processed hide, so
// showing a widget that is already shown never reapplies its data.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/state/MenuTypes.h"

#include <deque>
#include <string>
#include <vector>

class MenuWidget : public engine::ComponentT<MenuWidget> {
public:
    // One queued request.
    struct SHOW {
        bool Show = true; // true to show, false to hide
        double Delay = 0; // absolute unscaled real time at which the animation starts, seconds
        std::string Data; // the show argument (empty for a hide)
    };

    float ShowPercent = 1.0f; // 0 hidden .. 1 shown; each widget maps it onto its look
    // Visibility against time (seconds times AnimationTimeMultiplyer); both default to 0 -> 1 over 1.
    engine::AnimationCurve ShowCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve HideCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Time scale of both curves: with 0..1 curves an animation lasts 1 / this, seconds.
    float AnimationTimeMultiplyer = 3.0f;
    bool LastStateIsShow = true;         // the state reached by the last finished animation
    float SecondTimer = 0.0f;            // unscaled seconds since the last one-second tick
    bool UpdateOnSecond = false;         // true on the frame of a one-second tick (once data was set)
    std::vector<std::string> widgetData; // the last applied show argument split at ';'
    std::deque<SHOW> ShowQueue;
    bool PrevStat = true;    // the data of the current show has been applied
    bool DataWasSet = false; // some show argument was applied
    bool IsShowing = false;  // a show animation is running

    MenuWidget() = default;
    MenuWidget(const MenuWidget&) = default;

    // Queues a show starting `delay` seconds from now and activates the widget's object.
    virtual void Show(float delay, const std::string& serializedData);
    // Queues a hide starting now; the object is deactivated when it has finished.
    virtual void Hide();
    // Applies a show argument: splits it into widgetData and switches the 3D showcase on when the
    // current section wants it. Screens override it, call this first, then fill their controls.
    virtual void SetData(const std::string& serializedData);
    // Refreshes the controls from the game state; called right after SetData.
    virtual void UpdateGUIInfo() {}
    // Called once when a show animation has finished: switches the showcase off when the current
    // section does not want it.
    virtual void SettledDown();
    // BackSection of every section row whose widget is this one.
    void ChangeBackSection(SECTION backSection);

    // The clock the menus run on: unscaled real time, seconds.
    static double Now();
    static float RealDeltaTime();

protected:
    // Whether the screen's own widget (and so all of it) swallows presses; on from a Hide until
    // the next show starts.
    void SetInputIgnored(bool ignored);
    // The base per-frame step (queue, then the one-second tick). Screens with their own per-frame
    // work override Update, call MenuWidget::Update() first, then do theirs.
    void Update() override;
};
