// The manager of a race, on its own main object (shown only during races). When the race
// scene has loaded it prepares the race from the mission's database row: the lap
// bookkeeping, the bikes on the start grid (the player's first, then the computer bikes)
// and the intro. The start sequence then runs the traffic light and switches the game into
// the race; every frame the manager rebuilds the race order, runs the race clock and the
// lap times, and ends the race when the player has completed the last lap (or, online,
// when the time is up). The ending screen reads the result from here (FinalPlayerPos,
// LapTimes, TotTime, MissionUID, the player bike's Milage).
//
// Times are seconds of game time; speeds km/h.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "game/core/SafeValue.h"
#include "game/mission/BikeScore.h"
#include "game/ride/BikeLayers.h"
#include "game/state/MenuTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Bike;
namespace engine {
class GameObject;
}

class MissionManager : public engine::ComponentT<MissionManager> {
public:
    enum class Mission_KIND { Campagin = 0, Online = 1 };
    // Why a race ended. The race ends itself only with Player1st (the player completed the
    // last lap, whatever the place) and TimeUp (online time limit).
    enum class Mission_ENDREASON {
        TimeUp = 0,
        Player1st = 1,
        Opponent1st = 2,
        PlayerTimeOut = 3,
        OpponentTimeOut = 4
    };

    // Length of each wait of the start sequence, seconds.
    static constexpr float StartStepSeconds = 1.5f;

    static inline MissionManager* Me = nullptr;

    bool UseAdvancedParams = true;
    bool AutoStartMission = false;          // prepare the race by itself when the scene starts
    engine::GameObject* Tutorial = nullptr; // the tutorial overlay; hidden at start
    engine::AnimationCurve curvBlur;        // motion-blur amount by the player's speed
    int Graphics = 2;                       // graphics state read at preparation (3 = the highest)
    bool MotionBlurEnabled = false;         // the player camera's blur (only at the highest state)
    float MotionBlurAmount = 0;
    // The radar pictures of the tracks this build contains, by scene number.
    std::vector<std::string> TexMaps;
    SafeInt FinalPlayerPos = 0; // the player's 1-based place when the race ended
    Mission_KIND MissionKind = Mission_KIND::Campagin;
    int MissionUID = 0;
    Bike* PlayerBike = nullptr;
    Bike* OpponentBike = nullptr; // an online opponent's bike (never assigned in this game)
    int LapCount = 0;
    float TotTime = 0;           // race time since the start signal
    std::vector<float> LapTimes; // the player's time in each lap
    int BikeNo = 0;              // number of bikes placed
    float ReadyTime = 0;
    Bike* SampleBike = nullptr; // the inactive bike template every race bike is copied from
    // The bike models of the sample bike, by bike UID.
    std::vector<std::string> SampleBikeObjects;
    engine::GameObject* IntroCamera = nullptr;  // activated for the intro, when there is one
    engine::GameObject* PlayerCamera = nullptr; // activated by the start sequence
    // Layer masks given to computer bikes: the bike objects and their wheels.
    std::uint32_t LayerWheels = 1u << BikeLayers::Wheels, LayerBots = 1u << BikeLayers::Bots;
    std::vector<Bike*> Bikes;          // all race bikes, the player's first
    std::vector<BikeScore> BikeScores; // the race order, best first
    int ControlSettingMode = 0;        // the "Control" preference read at preparation
    float AccelerationScale = 1;       // tilt-steering gain
    float InputAccScale = 1.5f;        // base tilt gain (the input manager's, once it exists)
    // Gold awarded by a level-up in this race (the ending's badge); the popup pays what is owed.
    SafeInt LevelUpGold = 0;

    // --- state the race HUD and the intro camera read ---
    int TrafficLight = -1;            // last traffic-light state 0..3 set, -1 none
    bool TrafficLightVisible = false; // the HUD's traffic light icon
    bool WaitingForOpponentVisible = false;
    bool TutorialShown = false;
    glm::vec3 IntroTargetPoint{0.0f}; // the intro camera's target: first bike + (0, 0.4, 0)
    float IntroAngle = 0;             // first bike's yaw + 130, degrees
    float IntroLength = 0;            // the intro animation's length, seconds
    bool IntroRunning = false;
    std::vector<std::string> BonusMessages; // texts shown on the HUD's bonus banner, in order
    Mission_ENDREASON EndReason = Mission_ENDREASON::TimeUp;
    bool Finished = false;      // FinishMission ran in this race
    bool ResultSettled = false; // the ending settled this race's result (once per race)
    // Game time of the start signal (the race clock's zero), and each bike's race time when it
    // completed its last lap, on the clock of TotTime (negative while it rides on).
    double RaceStartTime = -1;
    std::vector<float> BikeFinishTimes; // parallel to Bikes

    // The HUD's bonus banner; the HUD installs this. Each message is also kept in BonusMessages.
    static inline std::function<void(const std::string&)> OnBonusMessage;
    // The menu manager's GoToSection, false when there is none; the menus install this.
    static inline std::function<bool(SECTION, const std::string&)> OnGoToSection;
    // The finish music; the audio manager installs this.
    static inline std::function<void()> OnFinishMusic;

    MissionManager();

    // Called when the race scene has loaded (or at start with AutoStartMission): prepares the race.
    void MissionStarting();
    bool Started() const { return m_started; }
    // Starts the start sequence (the intro's end, or the start button).
    static void StartMission();
    // Loads the same campaign mission again.
    static void RestartMission();
    void FinishMission(Mission_ENDREASON reason);
    // After the finish the player's bike rides on under the computer driver (with the
    // profile's levels, oil and tyres), keeping the finished race's laps and kilometres for
    // the ending screen. Does nothing when the computer already drives it.
    void HandOverPlayerBike();
    // The bike's 1-based place in the race order, 0 when it is not in it.
    int MyPosition(const Bike* bike) const;
    void CalcPositions();
    void ResetFromDB_Campaign();
    void PutBikeInsideBotsLayer(Bike& bike) const;
    void ResetFromDB_OnlineRace() {}
    void SetTrafficLight(int RYG);
    void ShowBonusMessage(const std::string& text);
    // A bike completed a lap (called by the checkpoints).
    void LapCompleted(Bike& bike);
    // The bike is going away: it leaves the field and the race order.
    void ForgetBike(const Bike* bike);
    // Whether a start sequence is still running (it ends 7.5 s after StartMission).
    bool StartSequenceRunning() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    void GoToSection(int section, const std::string& data);
    void MakeSampleBike();
    void SettleFinishTimes();
    static constexpr float kFinishPending = -2.0f; // a bike finished in this frame
    double m_raceClock = 0; // race time since the start signal, also after the player's finish
    double m_lapStart = 0;  // the race clock when the player's current lap began
    int m_lapIndex = 0;

    bool m_started = false;
    bool m_startCalled = false; // StartMission ran since the last preparation
    engine::RoutineId lastStartCoroutin = 0;
    engine::InvokeId m_introEnd = 0;
    std::shared_ptr<engine::AsyncOperation> m_restartLoad;
};

const char* ToString(MissionManager::Mission_ENDREASON reason);
