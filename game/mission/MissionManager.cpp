#include "game/mission/MissionManager.h"

#include "engine/core/Prefs.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/mission/MissionAssets.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeRace.h"
#include "game/ride/BikeTemplate.h"
#include "game/settings/GameSettings.h"
#include "game/state/GameState.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/StartPositions.h"
#include "game/tracks/Waypoint.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Yaw of a rotation about +Y, degrees (0 facing +Z, positive turning right).
float YawDegrees(const glm::quat& rotation) {
    // Only x and z of the forward vector count. Passing x first measures the angle from +Z: (1, 0,
    // 0) gives 90 and (-1, 0, 0) gives -90.
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Ties a race bike to the manager: when the bike goes away (with its scene, or destroyed on
// its own) the manager forgets it, so the race order never points at a freed bike.
class RaceEntrant : public engine::ComponentT<RaceEntrant> {
public:
    explicit RaceEntrant(Bike* bike) : m_bike(bike) {}

protected:
    void OnDestroy() override {
        // Me is already null when the manager was destroyed before its bikes.
        if (MissionManager::Me)
            MissionManager::Me->ForgetBike(m_bike);
    }

private:
    // Serves as a key only: ForgetBike compares this pointer and never reads through it.
    Bike* m_bike;
};

// The race reads "Acc" and "Graphics" through the settings registry; a race run on its own
// (the race command, tests) has no registry and takes the stored preference instead.
float AccSetting() {
    return GameSettings::Me ? GameSettings::SliderValue("Acc") : engine::Prefs::GetFloat("Acc", 0.5f);
}

int GraphicsSetting() {
    return GameSettings::Me ? static_cast<int>(GameSettings::StateValue("Graphics"))
                            : engine::Prefs::GetInt("Graphics", 2);
}

} // namespace

const char* ToString(MissionManager::Mission_ENDREASON reason) {
    switch (reason) {
    case MissionManager::Mission_ENDREASON::TimeUp:
        return "TimeUp";
    case MissionManager::Mission_ENDREASON::Player1st:
        return "Player1st";
    case MissionManager::Mission_ENDREASON::Opponent1st:
        return "Opponent1st";
    case MissionManager::Mission_ENDREASON::PlayerTimeOut:
        return "PlayerTimeOut";
    case MissionManager::Mission_ENDREASON::OpponentTimeOut:
        return "OpponentTimeOut";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

namespace {

// The race as the bikes read it (BikeRace): whichever manager is current.
class CurrentMission final : public BikeRace::Race {
public:
    bool HasMission() const override { return MissionManager::Me != nullptr; }
    const Bike* PlayerBike() const override {
        return MissionManager::Me ? MissionManager::Me->PlayerBike : nullptr;
    }
    const Bike* OpponentBike() const override {
        return MissionManager::Me ? MissionManager::Me->OpponentBike : nullptr;
    }
    int MissionUID() const override { return MissionManager::Me ? MissionManager::Me->MissionUID : 0; }
    bool IsOnline() const override {
        return MissionManager::Me && MissionManager::Me->MissionKind == MissionManager::Mission_KIND::Online;
    }
    int LapCount() const override { return MissionManager::Me ? MissionManager::Me->LapCount : 1; }
    float TotTime() const override { return MissionManager::Me ? MissionManager::Me->TotTime : 0.0f; }
    int MyPosition(const Bike* bike) const override {
        return MissionManager::Me ? MissionManager::Me->MyPosition(bike) : 0;
    }
    void LapCompleted(Bike& bike) override {
        MissionManager* mission = MissionManager::Me;
        if (!mission)
            return;
        mission->LapCompleted(bike);
        if (mission->LapCount > 1 && bike.LapNo == mission->LapCount && bike.AIMode == AI_MODE::Player)
            mission->ShowBonusMessage(GameDic::tr(Dic::last_lap));
    }
};

CurrentMission currentMission;

} // namespace

MissionManager::MissionManager() {
    // Made once, the race answers the bikes for as long as the process runs.
    BikeRace::Current = &currentMission;
}

void MissionManager::Awake() {
    Me = this;
    if (TexMaps.empty()) {
        // Scene numbers start at 1; entry 0 stands for no track.
        TexMaps.push_back("");
        for (int scene = 1; scene <= BuiltinTrackCount; ++scene)
            if (!BuiltinTrackText(scene).empty())
                TexMaps.push_back("Radar Level " + std::to_string(scene));
    }
    // A sample bike assigned beforehand is kept, and SampleBikeObjects then stays as it was.
    if (!SampleBike)
        MakeSampleBike();
    if (IntroCamera)
        IntroCamera->SetActive(false);
    if (PlayerCamera)
        PlayerCamera->SetActive(false);
}

void MissionManager::MakeSampleBike() {
    // Built under an inactive holder so that the template never wakes; its copies do.
    engine::GameObject& holder = world().CreateObject("SampleBikeHolder", &gameObject());
    holder.SetActive(false);
    engine::GameObject& bike = BikeTemplate::Default().Build(world(), 0, &holder);
    // The bike's own flag is cleared before the holder is switched back on; otherwise the template
    // would become active together with the holder.
    bike.SetActive(false);
    holder.SetActive(true);
    SampleBike = bike.GetComponent<Bike>();
    SampleBikeObjects.clear();
    // A null model still takes an entry, an empty name, so that positions match those in
    // BikeObjects.
    if (SampleBike)
        for (const BikeObject* model : SampleBike->BikeObjects)
            SampleBikeObjects.push_back(model ? model->gameObject().name() : std::string());
}

void MissionManager::Start() {
    if (AutoStartMission)
        MissionStarting();
    if (Tutorial)
        Tutorial->SetActive(false);
}

void MissionManager::OnDestroy() {
    // Only the current holder clears Me, so a newer manager that has already taken it over keeps
    // it.
    if (Me == this)
        Me = nullptr;
}

void MissionManager::GoToSection(int section, const std::string& data) {
    if (OnGoToSection)
        OnGoToSection(static_cast<SECTION>(section), data);
}

void MissionManager::MissionStarting() {
    m_started = true;
    // 1. A new preparation ends whatever start sequence is still running.
    if (lastStartCoroutin) {
        StopCoroutine(lastStartCoroutin);
        lastStartCoroutin = 0;
    }
    if (m_introEnd) {
        CancelInvoke(m_introEnd);
        m_introEnd = 0;
    }
    GameState::GameMode = Game_MODE::MissionStarting;
    m_startCalled = false;
    LevelUpGold = 0; // this race's; what earlier races still owe is kept by LevelUpGoldOwed
    Finished = false;
    ResultSettled = false;
    RaceStartTime = -1;
    TrafficLight = -1;
    TrafficLightVisible = false;
    TutorialShown = false;
    BonusMessages.clear();
    FinalPlayerPos = 0;

    // 2. Controls.
    ControlSettingMode = engine::Prefs::GetInt("Control", 0);
    AccelerationScale = InputAccScale * (AccSetting() + 0.5f);

    // 3. The mission row.
    if (MissionUID < 0 || MissionUID >= static_cast<int>(CommonDB::Missions.size())) {
        ZorvanDebug::LogError("Mission " + std::to_string(MissionUID) + " is not in the database");
        return;
    }
    const CommonDB::MissionData& row = CommonDB::Missions[MissionUID];
    ZorvanDebug::Log("Mission Starting: " + std::to_string(MissionUID));
    TotTime = 0;
    m_raceClock = 0;
    m_lapStart = 0;
    m_lapIndex = 0;
    LapCount = MissionKind == Mission_KIND::Online ? 1 : row.LapCount;
    LapTimes.assign(static_cast<std::size_t>(std::max(LapCount, 0)), 0.0f);

    // 4.-6. HUD map, road material, motion blur.
    if (MissionAssets::Me)
        MissionAssets::Me->matRoad.Speed = 0;
    Graphics = GraphicsSetting();
    MotionBlurEnabled = Graphics == static_cast<int>(GameSettings::SettingState::Four);

    // 7. An online race stops here.
    if (MissionKind == Mission_KIND::Online) {
        ResetFromDB_OnlineRace();
        return;
    }

    // 8. Campaign: the grid and the intro.
    GoToSection(static_cast<int>(SECTION::MissionStarting), "");
    ResetFromDB_Campaign();
    if (PlayerCamera)
        PlayerCamera->SetActive(false);
    if (Bikes.empty())
        return;
    const engine::Transform& first = Bikes.front()->transform();
    IntroTargetPoint = first.position() + glm::vec3(0.0f, 0.4f, 0.0f);
    IntroAngle = YawDegrees(first.rotation()) + 130.0f;
    IntroLength = MissionAssets::Me ? MissionAssets::Me->StartAnimLength : 30.0f;
    IntroRunning = true;
    if (IntroCamera) {
        IntroCamera->SetActive(true);
    } else {
        // No camera animates the intro in this build: the intro ends after its length.
        m_introEnd = Invoke([] { StartMission(); }, IntroLength);
    }
}

void MissionManager::ResetFromDB_Campaign() {
    // A preparation in the same scene replaces the field rather than leaving it riding.
    for (Bike* bike : Bikes)
        world().Destroy(&bike->gameObject());
    BikeNo = 0;
    Bikes.clear();
    BikeScores.clear();
    BikeFinishTimes.clear();
    PlayerBike = nullptr;
    PathAI* path = PathAI::Me;
    if (!path || !path->StartPosition) {
        ZorvanDebug::LogError("The race scene has no track path or start grid");
        return;
    }
    if (!SampleBike) {
        ZorvanDebug::LogError("The mission has no sample bike");
        return;
    }
    const CommonDB::MissionData& row = CommonDB::Missions[MissionUID];
    const GameClient* client = GameState::Client.get();
    if (!client) {
        ZorvanDebug::LogError("The race needs a player profile");
        return;
    }
    const glm::quat gridRotation = path->StartPosition->transform().rotation();
    for (const glm::vec3& slot : path->StartPosition->Positions) {
        if (BikeNo > row.BotCnt)
            break;
        ++BikeNo;
        engine::GameObject& copy = world().Instantiate(SampleBike->gameObject(), slot, gridRotation);
        Bike* bike = copy.GetComponent<Bike>();
        copy.AddComponent<RaceEntrant>(bike);
        if (auto* controller = copy.GetComponent<BikeController>())
            controller->AIDeviation = 1.0f - 0.1f * static_cast<float>(row.BotCnt - BikeNo + 1);
        int bikeType = 0;
        if (BikeNo == 1) {
            bike->AIMode = AI_MODE::Player;
            bike->Name = client->name;
            bikeType = client->SelectedBike();
            PlayerBike = bike;
        } else {
            bike->AIMode = AI_MODE::AI;
            bikeType = row.BotUID;
            const std::size_t nameIndex = static_cast<std::size_t>(BikeNo - 2);
            // Rows carry a few names; a larger field gets numbered riders rather than a read
            // past the end of the list.
            bike->Name = nameIndex < row.BotNames.size() ? row.BotNames[nameIndex]
                                                         : "Rider " + std::to_string(BikeNo - 1);
            PutBikeInsideBotsLayer(*bike);
        }
        bike->ResetFromDatabase(*client, false, true, bikeType, row.Difficulty);
        Bikes.push_back(bike);
        BikeFinishTimes.push_back(-1.0f);
    }
}

// Puts the bike's whole hierarchy on the lowest layer set in LayerBots, then moves the wheel
// colliders' objects to the wheel layer. The order matters, since the walk over the children would
// overwrite wheel layers set earlier.
void MissionManager::PutBikeInsideBotsLayer(Bike& bike) const {
    int botLayer = -1;
    for (int layer = 0; layer < 32 && botLayer < 0; ++layer)
        if (LayerBots & (1u << layer))
            botLayer = layer;
    if (botLayer >= 0) {
        // An explicit stack replaces recursion; the order of the visits is irrelevant because each
        // object gets the same layer.
        std::vector<engine::GameObject*> stack{&bike.gameObject()};
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            go->SetLayer(botLayer);
            for (std::size_t i = 0; i < go->transform().childCount(); ++i)
                stack.push_back(&go->transform().GetChild(i).gameObject());
        }
    }
    BikeController* controller = bike.GetComponent<BikeController>();
    if (!controller)
        return;
    // This loop does not stop at the first match, so with several bits in LayerWheels the highest
    // one stays, while the bot layer above is the lowest of its mask.
    for (int layer = 0; layer < 32; ++layer) {
        if (!(LayerWheels & (1u << layer)))
            continue;
        if (controller->FrontWheelCollider)
            controller->FrontWheelCollider->gameObject().SetLayer(layer);
        if (controller->RearWheelCollider)
            controller->RearWheelCollider->gameObject().SetLayer(layer);
    }
}

void MissionManager::StartMission() {
    // The intro's end and the start button can both get here: one start per preparation.
    if (!Me || Me->m_startCalled)
        return;
    Me->m_startCalled = true;
    if (Me->m_introEnd) {
        Me->CancelInvoke(Me->m_introEnd);
        Me->m_introEnd = 0;
    }
    if (Me->lastStartCoroutin)
        Me->StopCoroutine(Me->lastStartCoroutin);
    Me->lastStartCoroutin = Me->StartCoroutine(Me->StartSequence());
}

// The id is zeroed by the last line of StartSequence and by a new preparation, so non-zero means
// that the sequence is still under way.
bool MissionManager::StartSequenceRunning() const {
    return lastStartCoroutin != 0;
}

engine::Routine MissionManager::StartSequence() {
    // Each step is due a whole number of steps after the start, so that rounding to frames
    // does not add up over the sequence; game time stands still while the game is paused.
    const double start = engine::Time::time();
    auto step = [start](int n) {
        const double due = start + n * static_cast<double>(StartStepSeconds) - 1e-6;
        return engine::WaitUntil{[due] { return engine::Time::time() >= due; }};
    };
    IntroRunning = false;
    if (PlayerCamera)
        PlayerCamera->SetActive(true);
    if (IntroCamera)
        IntroCamera->SetActive(false);
    GoToSection(static_cast<int>(SECTION::MissionAction), "");
    WaitingForOpponentVisible = false;
    TrafficLightVisible = false;
    co_await step(1);

    if (ZorvanAnalytics::GetTag<int>("tut_showed", 0) != 1) {
        TutorialShown = true;
        if (Tutorial)
            Tutorial->SetActive(true);
    }
    SetTrafficLight(0);
    co_await step(2);

    SetTrafficLight(1);
    co_await step(3);

    GameState::GameMode = Game_MODE::MissionAction;
    RaceStartTime = engine::Time::time();
    SetTrafficLight(2);
    co_await step(4);

    SetTrafficLight(3);
    co_await step(5);
    lastStartCoroutin = 0;
}

// State 0 shows the icon and 3 hides it, while 1 and 2 change only TrafficLight. Other values
// return early and leave both fields as they were.
void MissionManager::SetTrafficLight(int RYG) {
    switch (RYG) {
    case 0:
        TrafficLightVisible = true;
        break;
    case 1:
    case 2:
        break;
    case 3:
        TrafficLightVisible = false;
        break;
    default:
        return;
    }
    TrafficLight = RYG;
}

void MissionManager::Update() {
    if (m_restartLoad) {
        if (m_restartLoad->isDone()) {
            m_restartLoad.reset();
            MissionStarting();
        }
        return;
    }
    CalcPositions();
    const float dt = engine::Time::deltaTime();
    if (GameState::GameMode == Game_MODE::MissionEnding && Finished && RaceStartTime >= 0) {
        // The field rides on after the player's finish; its finishing times keep counting.
        m_raceClock += dt;
        SettleFinishTimes();
    }
    if (!PlayerBike || GameState::GameMode != Game_MODE::MissionAction)
        return;
    // The race clock adds up frame times in double precision, and each lap's time is the
    // clock's advance over the frames of that lap, so that the laps add up to the total.
    const double before = m_raceClock;
    m_raceClock += dt;
    TotTime = static_cast<float>(m_raceClock);
    const BikeController* controller = PlayerBike->BikeControl;
    MotionBlurAmount = curvBlur.Evaluate(controller ? controller->SpeedKMH : 0.0f);
    if (PlayerBike->LapNo >= LapCount + 1) {
        // The finishing frame belongs to the last lap.
        if (MissionKind == Mission_KIND::Campagin && !LapTimes.empty())
            LapTimes.back() = static_cast<float>(m_raceClock - m_lapStart);
        SettleFinishTimes();
        FinishMission(Mission_ENDREASON::Player1st);
        return;
    }
    SettleFinishTimes();
    if (MissionKind == Mission_KIND::Campagin) {
        const int lap = PlayerBike->LapNo - 1;
        if (lap != m_lapIndex) {
            m_lapIndex = lap;
            m_lapStart = before;
        }
        if (lap >= 0 && lap < static_cast<int>(LapTimes.size()))
            LapTimes[static_cast<std::size_t>(lap)] = static_cast<float>(m_raceClock - m_lapStart);
    } else if (TotTime > static_cast<float>(CommonDB::MultiplayerTime)) {
        FinishMission(Mission_ENDREASON::TimeUp);
    }
}

void MissionManager::SettleFinishTimes() {
    for (float& t : BikeFinishTimes)
        if (t == kFinishPending)
            t = static_cast<float>(m_raceClock);
}

// Rebuilds the order from Bikes on each call. A bike without a next waypoint keeps score 0 but
// still gets an entry, so MyPosition finds it.
void MissionManager::CalcPositions() {
    BikeScores.clear();
    const PathAI* path = PathAI::Me;
    const int n = path ? static_cast<int>(path->Waypoints.size()) : 0;
    for (Bike* bike : Bikes) {
        int score = 0;
        if (const Waypoint* w = bike->NextWaypoint) {
            const float distance = glm::distance(bike->transform().position(), w->transform().position());
            score = BikeScore::Compute(w->Index, n, bike->LapNo, bike->CheckpointNo, distance);
        }
        BikeScores.push_back({bike, score});
    }
    // A negative Compare puts a first. std::sort is not stable, so bikes that Compare rates equal
    // may swap places between calls.
    std::sort(BikeScores.begin(), BikeScores.end(),
              [](const BikeScore& a, const BikeScore& b) { return BikeScore::Compare(a, b) < 0; });
}

// Answers from the order the last CalcPositions left, not from the bikes' present positions.
int MissionManager::MyPosition(const Bike* bike) const {
    for (std::size_t i = 0; i < BikeScores.size(); ++i)
        if (BikeScores[i].MyBike == bike)
            return static_cast<int>(i) + 1;
    return 0;
}

void MissionManager::FinishMission(Mission_ENDREASON reason) {
    ZorvanDebug::Log(std::string("Finishing Mission. Cause : ") + ToString(reason), DebugMODE::DefaultDebug);
    GameState::GameMode = Game_MODE::MissionEnding;
    EndReason = reason;
    Finished = true;
    FinalPlayerPos = MyPosition(PlayerBike);
    if (MissionAssets::Me)
        MissionAssets::Me->matRoad.Speed = 0;
    if (OnFinishMusic)
        OnFinishMusic();
    HandOverPlayerBike();
    GoToSection(static_cast<int>(SECTION::MissionEnding), std::to_string(static_cast<int>(reason)));
}

void MissionManager::HandOverPlayerBike() {
    Bike* bike = PlayerBike;
    const GameClient* client = GameState::Client.get();
    if (!bike || !client || bike->AIMode == AI_MODE::AI)
        return;
    // The reset starts a new race state; the finished race's stays for the ending screen.
    const float milage = bike->Milage;
    const int lap = bike->LapNo, checkpoint = bike->CheckpointNo;
    Waypoint* next = bike->NextWaypoint;
    Waypoint* prev = bike->PrevWaypoint;
    const int lane = bike->WaypointPosIndex;
    bike->AIMode = AI_MODE::AI;
    bike->ResetFromDatabase(*client, false, false, client->bike_id, 1.0f);
    bike->Milage = milage;
    bike->LapNo = lap;
    bike->CheckpointNo = checkpoint;
    bike->NextWaypoint = next;
    bike->PrevWaypoint = prev;
    bike->WaypointPosIndex = lane;
}

void MissionManager::RestartMission() {
    if (!Me)
        return;
    if (OnGoToSection && OnGoToSection(SECTION::LoadMission, "Campagin;" + std::to_string(Me->MissionUID)))
        return;
    // Without the menus (headless races) the manager reloads the race scene itself.
    if (Me->MissionUID < 0 || Me->MissionUID >= static_cast<int>(CommonDB::Missions.size()))
        return;
    const std::string scene = "Level " + std::to_string(CommonDB::Missions[Me->MissionUID].SceneNo);
    if (!Me->world().scenes().HasScene(scene))
        return;
    Me->m_restartLoad = Me->world().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

void MissionManager::ShowBonusMessage(const std::string& text) {
    BonusMessages.push_back(text);
    if (OnBonusMessage)
        OnBonusMessage(text);
}

// Compares pointers only, so it can be called while the bike is being destroyed; an unknown bike
// changes nothing.
void MissionManager::ForgetBike(const Bike* bike) {
    for (std::size_t i = 0; i < Bikes.size(); ++i) {
        if (Bikes[i] != bike)
            continue;
        Bikes.erase(Bikes.begin() + static_cast<std::ptrdiff_t>(i));
        // The same index leaves both lists, or the later bikes would take over their neighbours'
        // finish times.
        if (i < BikeFinishTimes.size())
            BikeFinishTimes.erase(BikeFinishTimes.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    std::erase_if(BikeScores, [bike](const BikeScore& s) { return s.MyBike == bike; });
    // Without a player bike, Update still rebuilds the order but stops the clock and the finish
    // check.
    if (PlayerBike == bike)
        PlayerBike = nullptr;
}

void MissionManager::LapCompleted(Bike& bike) {
    if (bike.LapNo != LapCount + 1)
        return;
    // Settled at the end of this frame, on the same clock as the race time.
    for (std::size_t i = 0; i < Bikes.size() && i < BikeFinishTimes.size(); ++i)
        if (Bikes[i] == &bike && BikeFinishTimes[i] == -1.0f && RaceStartTime >= 0)
            BikeFinishTimes[i] = kFinishPending;
}
