// The central singleton of game flow. It owns the player's profile, the
// opponent's, the per-bike upgrade tables and the game mode, runs the start
// of the game from the loaded database to the first home menu, and every
// later switch between the garage scene "Main Base" and a race scene
// "Level {0}". The profiles and the game mode are GameState's statics (game/state),
// which this class exposes as its own so the tiers below can read them without it. Main
// thread only.
#pragma once

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "game/analytics/DebugMODE.h"
#include "game/db/BikesIGDB.h"
#include "game/mission/MissionManager.h"
#include "game/net/ServerManager.h"
#include "game/state/GameState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameClient;
class MainObject;
class VideoADManager;
namespace engine {
class GameObject;
}

enum class STH_WRONG { Toast = 0, Log = 1, Warning = 2, Error = 3, ForceExit = 4 };
enum class CHECK4 { Bikes = 0, Missions = 1 };

class GameManager : public engine::ComponentT<GameManager>, public GameState, public BootstrapClient {
public:
    // --- process-wide state (and GameState's: Client, Opponent, GameMode, IsOnSplashScreen) ---
    static inline GameManager* Me = nullptr;
    static inline bool AllDataGatheredFromServer = false;
    static inline std::vector<MainObject*> MainObjects;
    static inline std::shared_ptr<engine::AsyncOperation> AsyncOpMainBase;
    static inline std::shared_ptr<engine::AsyncOperation> AsyncOpMission;
    static inline float LoadingStepWeight = 0.2f;
    static inline float LoadMainBaseWeight = 0.8f;
    static inline int LoadingStepNo = 0;

    // --- scene values ---
    int Version;                              // this app's build number
    DebugMODE DebugMode = DebugMODE::NoDebug; // raised by the database's Game Info row
    VideoADManager* AdManager = nullptr;
    BikesIGDB IGDB{13};
    engine::GameObject* MissionTimeParent = nullptr;
    bool FirstTimeMainBase = true;

    GameManager();

    // Called once by the bootstrap when it is created.
    void Init() override;
    // Called by the bootstrap once the database is loaded.
    void EnableMainObjects() override;
    bool InDebugMode() const override { return DebugMode > DebugMODE::NoDebug; }
    // Finalises the profile and starts loading the garage.
    void MainClientLoadFinished();
    void LoadMainBase();
    // True when the race scene's load has started; false (logged) for a mission UID outside the
    // table or a track this build lacks.
    bool LoadMission(MissionManager::Mission_KIND missionKind, int missionUid);
    void MainBaseLoadingIsDone();
    void MissionLoadingIsDone();
    void SthIsWrong(const std::string& strMessage, STH_WRONG howMuchWrong);
    void ShowLevelUpDialog();
    bool IsModelAvailable(CHECK4 checkFor, int uid) const;
    void RefreshGraphicsQuality();

    // Clears the process-wide state (a fresh start; tests).
    static void ResetStatics();
    // The caption of a host dialog's button when the dictionary has no text for it.
    static std::string HostFallbackText(std::string_view key);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void QueueFirstProfileRequest(bool hadClientId);
    void InstallDatabaseHooks();
    // The hooks through which the ride and the requests below reach this manager.
    static void InstallLowerTierHooks();
    static void InstallHostHooks();
};
