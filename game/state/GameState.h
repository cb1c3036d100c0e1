// The state of a run that every tier reads: the game mode, the player's and the opponent's
// profiles, the splash flag and the server clock. GameManager exposes it as its own statics
// (GameManager::Client, GameManager::GameMode, ...); code below the game manager (the ride, the
// race, the menus, the requests) names it GameState. Main thread only.
#pragma once

#include <memory>

class GameClient;

enum class Game_MODE { MainBase = 0, MissionStarting = 1, MissionAction = 2, MissionEnding = 3 };

struct GameState {
    static inline bool IsOnSplashScreen = true;
    static inline std::shared_ptr<GameClient> Client;
    static inline std::shared_ptr<GameClient> Opponent;
    static inline Game_MODE GameMode = Game_MODE::MainBase;

    // Whole seconds since 1 January 2016 on the server's clock.
    static int CurrentTimeRough();
    static int& ServerClientTimeDifference();
};
